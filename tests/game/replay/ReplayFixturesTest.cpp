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

INSTANTIATE_TEST_SUITE_P(
    Recorded, ReplayFixturesTest,
    testing::Values(
        // A new player's first start: the tutorials, the second chance declined, the end.
        Fixture{"endless-first", "Endless", "ended"},
        // Every booster, a slime, an explosion, the second chance with its ad, home at last.
        Fixture{"endless-boosters", "Endless", "left"},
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
