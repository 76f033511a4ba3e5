#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/ReplayCodec.h"
#include "verify/ReplayVerifier.h"

// Games the game itself recorded (scripts/make-replay-fixtures.sh plays the bots that made them):
// each plays back to every recorded figure and the same field, and one input changed is caught.
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/" + name + ".mgreplay", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReplayData DecodeFixture(const std::vector<std::uint8_t>& bytes) {
    ReplayData data;
    std::string error;
    EXPECT_TRUE(ReplayCodec::Decode(bytes, data, error)) << error;
    return data;
}

std::vector<std::uint8_t> Encode(const ReplayData& data) {
    std::vector<std::uint8_t> bytes;
    ReplayCodec::Encode(data, bytes);
    return bytes;
}

// The drop in the middle of the game: late enough that the field is full of what it hits.
std::size_t MiddleDrop(const ReplayData& data) {
    std::vector<std::size_t> drops;
    for (std::size_t i = 0; i < data.Inputs.size(); ++i) {
        if (data.Inputs[i].Kind == TapeKind::Drop) {
            drops.push_back(i);
        }
    }
    EXPECT_FALSE(drops.empty());
    return drops.empty() ? 0 : drops[drops.size() / 2];
}

struct Fixture {
    const char* Name;
    const char* Mode;
    const char* Outcome;
};

class ReplayFixturesTest : public testing::TestWithParam<Fixture> {};

TEST_P(ReplayFixturesTest, PlaysBackToEveryRecordedFigure) {
    const std::vector<std::uint8_t> bytes = ReadFixture(GetParam().Name);
    ASSERT_FALSE(bytes.empty()) << "missing fixture " << GetParam().Name;
    const ReplayVerdict verdict = VerifyReplay(bytes);
    ASSERT_TRUE(verdict.Ok) << verdict.Error << " (frame " << verdict.FirstDivergingFrame << ")";
    EXPECT_EQ(GetParam().Mode, verdict.Recorded.Mode);
    EXPECT_EQ(GetParam().Outcome, verdict.Recorded.Outcome);
    EXPECT_EQ(verdict.Recorded.Score, verdict.Replayed.Score);
    EXPECT_EQ(verdict.Recorded.Coins, verdict.Replayed.Coins);
    EXPECT_EQ(verdict.Recorded.Merges, verdict.Replayed.Merges);
    EXPECT_EQ(verdict.Recorded.Frames, verdict.Replayed.Frames);
    EXPECT_EQ(verdict.Recorded.FieldHash, verdict.Replayed.FieldHash);
    EXPECT_EQ(verdict.Recorded.Outcome, verdict.Replayed.Outcome);
    EXPECT_GT(verdict.Replayed.Merges, 0);
    // An empty field's hash would check nothing: a won level is hashed before its glass empties.
    EXPECT_NE("cbf29ce484222325", verdict.Recorded.FieldHash);
}

TEST_P(ReplayFixturesTest, AnAimOnePixelOffIsCaught) {
    ReplayData data = DecodeFixture(ReadFixture(GetParam().Name));
    const std::size_t drop = MiddleDrop(data);
    // The aim that drop was let go at: the last one before it.
    std::size_t aim = drop;
    while (aim > 0 && data.Inputs[aim].Kind != TapeKind::Aim) {
        --aim;
    }
    ASSERT_EQ(TapeKind::Aim, data.Inputs[aim].Kind);
    float x = 0.0f;
    std::memcpy(&x, &data.Inputs[aim].Value, sizeof x);
    x += 0.01f;  // about one pixel of the reference canvas, in world units
    std::memcpy(&data.Inputs[aim].Value, &x, sizeof x);
    const ReplayVerdict verdict = VerifyReplay(Encode(data));
    EXPECT_FALSE(verdict.Ok);
    EXPECT_GE(verdict.FirstDivergingFrame, static_cast<std::int64_t>(data.Inputs[aim].Frame));
}

TEST_P(ReplayFixturesTest, ADropOneFrameLateIsCaught) {
    ReplayData data = DecodeFixture(ReadFixture(GetParam().Name));
    const std::size_t drop = MiddleDrop(data);
    const std::uint32_t frame = ++data.Inputs[drop].Frame;
    std::stable_sort(data.Inputs.begin(), data.Inputs.end(),
                     [](const TapeEntry& a, const TapeEntry& b) { return a.Frame < b.Frame; });
    const ReplayVerdict verdict = VerifyReplay(Encode(data));
    EXPECT_FALSE(verdict.Ok);
    EXPECT_GE(verdict.FirstDivergingFrame, static_cast<std::int64_t>(frame) - 1);
}

// A service's worker checks game after game in one process: what one check's game saved (its
// record in the cloud store, an ad shown) must not reach the next.
TEST(ReplaySequenceTest, GameAfterGameInOneProcessEachVerifies) {
    for (const char* name : {"endless-boosters", "endless-first", "arcade-level1",
                             "endless-boosters", "endless-boosters"}) {
        const ReplayVerdict verdict = VerifyReplay(ReadFixture(name));
        EXPECT_TRUE(verdict.Ok) << name << ": " << verdict.Error;
    }
}

// One game across the menu: the glass held at home and shown again by PLAY is played on, and
// what is played after PLAY is checked like the rest.
TEST(ReplayHomeTest, TheGameGoesOnAfterHomeAndWhatFollowsIsChecked) {
    const ReplayData data = DecodeFixture(ReadFixture("endless-home"));
    std::vector<std::size_t> homes, reopens;
    for (std::size_t i = 0; i < data.Inputs.size(); ++i) {
        if (data.Inputs[i].Kind == TapeKind::Home) {
            homes.push_back(i);
        } else if (data.Inputs[i].Kind == TapeKind::Reopen) {
            reopens.push_back(i);
        }
    }
    ASSERT_EQ(3u, homes.size());
    ASSERT_EQ(2u, reopens.size());
    EXPECT_LT(homes[0], reopens[0]);
    EXPECT_LT(reopens[0], homes[1]);
    std::size_t lastAim = 0;
    for (std::size_t i = reopens.back(); i < data.Inputs.size(); ++i) {
        if (data.Inputs[i].Kind == TapeKind::Aim) {
            lastAim = i;
        }
    }
    ASSERT_GT(lastAim, reopens.back()) << "no aim after the last PLAY";

    // An aim after the last PLAY moved: caught, at or after it.
    ReplayData moved = data;
    float x = 0.0f;
    std::memcpy(&x, &moved.Inputs[lastAim].Value, sizeof x);
    x += 0.5f;
    std::memcpy(&moved.Inputs[lastAim].Value, &x, sizeof x);
    ReplayVerdict verdict = VerifyReplay(Encode(moved));
    EXPECT_FALSE(verdict.Ok);
    EXPECT_GE(verdict.FirstDivergingFrame, static_cast<std::int64_t>(moved.Inputs[lastAim].Frame));

    // Without its PLAY the held game stays at the menu, and the inputs meant for it do nothing.
    ReplayData unplayed = data;
    unplayed.Inputs.erase(unplayed.Inputs.begin() + static_cast<std::ptrdiff_t>(reopens.back()));
    verdict = VerifyReplay(Encode(unplayed));
    EXPECT_FALSE(verdict.Ok);

    // PLAY where the game is in play already is named as such.
    ReplayData twice = data;
    TapeEntry again = twice.Inputs[reopens[0]];
    again.Frame += 30;
    twice.Inputs.insert(twice.Inputs.begin() + static_cast<std::ptrdiff_t>(reopens[0]) + 1, again);
    std::stable_sort(twice.Inputs.begin(), twice.Inputs.end(),
                     [](const TapeEntry& a, const TapeEntry& b) { return a.Frame < b.Frame; });
    verdict = VerifyReplay(Encode(twice));
    EXPECT_FALSE(verdict.Ok);
    EXPECT_NE(std::string::npos, verdict.Error.find("PLAY was pressed")) << verdict.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, ReplayFixturesTest,
    testing::Values(
        // A new player's first start: the tutorials, the second chance declined, the end.
        Fixture{"endless-first", "Endless", "ended"},
        // Every booster, a slime, an explosion, the second chance with its ad, to the end.
        Fixture{"endless-boosters", "Endless", "ended"},
        // Home and back twice in one game, the glass held at the menu; left there by a quit.
        Fixture{"endless-home", "Endless", "left"},
        // A game quit halfway, and the same game resumed from its kept field.
        Fixture{"endless-quit", "Endless", "left"}, Fixture{"endless-resumed", "Endless", "left"},
        Fixture{"arcade-level1", "Arcade", "ended"},
        // A boss level.
        Fixture{"arcade-boss", "Arcade", "ended"}),
    [](const testing::TestParamInfo<Fixture>& info) {
        std::string name = info.param.Name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
