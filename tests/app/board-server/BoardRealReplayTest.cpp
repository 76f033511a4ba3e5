// The service as deployed: its own process, the game's verifier in a child per verification,
// and games the game itself recorded. A real game is ranked with its score; a file edited to
// claim more, or with one drop changed, is refused and moves no board.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "RedisTestServer.h"
#include "ServiceProcess.h"
#include "TestPlayer.h"
#include "replay/ReplayCodec.h"
#include "support/TempDir.h"
#include "verify/ReplayVerifier.h"

namespace BoardServer::testing {
namespace {

using nlohmann::json;

// Reads a recorded game byte for byte; binary mode keeps line endings as they are. A file that
// cannot be opened gives an empty string, not an error, so SetUp checks its two fixtures for that.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/" + name + ".mgreplay", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The span only points into the string, which has to outlive it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The fixture decoded, changed by `edit`, and written again with a CRC that fits.
std::string Edited(const std::string& file, const std::function<void(ReplayData&)>& edit) {
    ReplayData data;
    std::string error;
    // A failed decode marks the test as failed but does not stop here, so the edit still runs on
    // whatever was decoded.
    EXPECT_TRUE(ReplayCodec::Decode(Bytes(file), data, error)) << error;
    edit(data);
    std::vector<std::uint8_t> out;
    // Encoding again is what makes the edited file readable. The refusals expected later must come
    // from its content, not from a damaged file.
    ReplayCodec::Encode(data, out);
    return {out.begin(), out.end()};
}

// Returns a position in Inputs, not the number of the drop. With drops at positions 2, 5 and 9 it
// picks drops[3 / 2], which is 5. Without any drop it records a failure and returns 0.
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

// Gives each test its own Redis, a running service and two registered players. Submit sends a
// game, Settled waits for the verdict, Logged waits for the log line and Rows reads a board back.
class BoardRealReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // service and the client being there.
        ASSERT_TRUE(redis.Start());
        first = ReadFixture("endless-first");
        boosters = ReadFixture("endless-boosters");
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(boosters.empty());
        std::string error;
        auto summary = ReadReplaySummary(Bytes(first), error);
        ASSERT_TRUE(summary) << error;
        // The service is told to play the version the fixture was recorded with, so a newly
        // recorded fixture needs no change here.
        version = summary->Version;
        // No role is given: this one process answers the requests and also verifies the games,
        // with two workers.
        service = std::make_unique<ServiceProcess>(
            std::vector<std::string>{"--port", "0", "--redis-port", std::to_string(redis.Port()),
                                     "--verifier", "game", "--replay-version", version, "--workers",
                                     "2"},
            dir.Path() + "/service.log");
        const int port = service->ReadPort();
        ASSERT_GT(port, 0) << service->Log();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(10, 0);
        for (TestPlayer* player : {&ann, &bob}) {
            auto reply = client->Post("/api/players", player->RegisterBody(), "application/json");
            ASSERT_TRUE(reply && reply->status == 200);
        }
    }

    // The status stays 0 when no HTTP reply arrived, which matches none of the codes the tests
    // expect.
    struct Sent {
        int Status = 0;
        json Body;
    };
    Sent Submit(const TestPlayer& player, std::int64_t score, const std::string& replay) {
        auto reply = client->Post("/api/submissions", player.SubmitJson("endless", score, replay),
                                  "application/json");
        if (!reply) {
            return {};
        }
        // With exceptions switched off, a body that is not JSON gives a discarded value, so the
        // caller's status check can still report what went wrong.
        return {reply->status, json::parse(reply->body, nullptr, false)};
    }

    // The submission's state once a verifier settled it, and how long that took.
    std::pair<json, double> Settled(const std::string& id) {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(60);
        json status;
        while (std::chrono::steady_clock::now() < deadline) {
            // A missing reply or another status counts as not settled yet and is asked for again
            // until the deadline.
            auto reply = client->Get("/api/submissions/" + id);
            if (reply && reply->status == 200) {
                status = json::parse(reply->body);
                if (status["state"] != "pending") {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The clock starts when this method is called, after the submission was answered, and the
        // result can include a polling pause of about 10 ms.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // After 60 seconds the last status read is returned as it is, still pending or null, and
        // the caller's check of the state fails.
        return {status, ms};
    }

    // The service logs a settlement just after it is stored.
    bool Logged(const std::string& line) {
        // A verdict can be read before its line is in the log, so a single look could miss it. The
        // wait ends after about 5 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (service->Log().find(line) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // (name, score) of a board, best first.
    std::vector<std::pair<std::string, std::int64_t>> Rows(const std::string& scope) {
        std::vector<std::pair<std::string, std::int64_t>> rows;
        auto reply = client->Get("/api/boards/endless?top=100&scope=" + scope);
        EXPECT_TRUE(reply && reply->status == 200);
        if (reply) {
            // The parsed board is kept in a named value because the loop refers into it; a
            // temporary would be gone before the first entry is read.
            const json board = json::parse(reply->body);
            for (const auto& entry : board["entries"]) {
                rows.emplace_back(entry["name"].get<std::string>(),
                                  entry["score"].get<std::int64_t>());
            }
        }
        return rows;
    }

    // The order of these members matters. The directory comes before Redis, which takes its path,
    // and destruction runs backwards: client, service, Redis, and the directory last.
    eng::testing::TempDir dir;
    RedisTestServer redis{dir.Path()};
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<httplib::Client> client;
    TestPlayer ann{"Ann"};
    TestPlayer bob{"Bob"};
    std::string first;
    std::string boosters;
    std::string version;
};

TEST_F(BoardRealReplayTest, ARealGameIsRankedWithItsScoreAndAnEditedOneIsRefused) {
    std::string error;
    const std::int64_t firstScore = ReadReplaySummary(Bytes(first), error)->Score;
    const std::int64_t boostersScore = ReadReplaySummary(Bytes(boosters), error)->Score;
    ASSERT_GT(firstScore, 0);
    // The last step expects Bob's game above Ann's, which holds only if the boosters fixture
    // scores more.
    ASSERT_GT(boostersScore, firstScore);
    const std::string resumed = ReadFixture("endless-resumed");
    const std::int64_t resumedScore = ReadReplaySummary(Bytes(resumed), error)->Score;

    Sent good = Submit(ann, firstScore, first);
    ASSERT_EQ(good.Status, 202) << good.Body.dump();
    auto [accepted, acceptedMs] = Settled(good.Body["submission"]);
    ASSERT_EQ(accepted["state"], "accepted") << accepted.dump() << service->Log();
    std::cout << "[ figures ] a real game of " << first.size() << " bytes verified in "
              << acceptedMs << " ms from its submission\n";
    using Rows_t = std::vector<std::pair<std::string, std::int64_t>>;
    // A game sent today belongs on both boards, so the same single row is expected from each.
    const Rows_t annOnly = {{"Ann", firstScore}};
    EXPECT_EQ(Rows("alltime"), annOnly);
    EXPECT_EQ(Rows("daily"), annOnly);
    // The listed replay is the file as sent.
    auto listed = client->Get("/api/boards/endless?scope=alltime");
    // The path is requested just as the board lists it, so this also proves that the link works.
    const std::string path = json::parse(listed->body)["entries"][0]["replay"];
    auto file = client->Get(path);
    ASSERT_TRUE(file && file->status == 200);
    EXPECT_EQ(file->body, first);

    struct Case {
        const char* What;
        const TestPlayer& Player;
        std::int64_t Claimed;
        std::string Replay;
        // The intake already sees it (422); else a verifier plays it and refuses it.
        bool RefusedAtIntake;
    };
    // The cases refused at intake contradict the claim, the version or the board by what the file
    // itself records. In the others the claimed and recorded scores agree, so the intake answers
    // 202 and only playing the game can expose them.
    const std::vector<Case> cases = {
        {"a score the file does not record", bob, firstScore + 1000, first, true},
        {"a version the service does not play", bob, firstScore,
         Edited(first, [](ReplayData& d) { d.Version = "0.0.0-old"; }), true},
        {"an arcade game on the endless board", bob, 0, ReadFixture("arcade-level1"), true},
        {"the recorded score forged", ann, firstScore + 1000,
         Edited(first, [&](ReplayData& d) { d.Result.Score = firstScore + 1000; }), false},
        // A game resumed over a saved field carries its score so far in its start: nothing
        // played proves it, as raising it shows.
        {"a resumed game", bob, resumedScore, resumed, false},
        {"a resumed game whose carried score was raised", bob, resumedScore + 100000,
         Edited(resumed,
                [](ReplayData& d) {
                    const std::string key = "\"ScoreRuntime\":\"";
                    const std::size_t at = d.Start.Store.find(key);
                    ASSERT_NE(at, std::string::npos);
                    // Puts 1000 in front of the stored score text, so the carried score itself is
                    // raised and not just the result.
                    d.Start.Store.insert(at + key.size(), "1000");
                    // The recorded result grows by the same 100000 as the claim. Otherwise the
                    // intake would refuse the file for a mismatch and no verifier would play it.
                    d.Result.Score += 100000;
                }),
         false},
        {"one drop taken out", bob, firstScore,
         Edited(first,
                [](ReplayData& d) {
                    // The recorded result is left alone, so the file still claims the score of the
                    // full game.
                    d.Inputs.erase(d.Inputs.begin() + static_cast<std::ptrdiff_t>(MiddleDrop(d)));
                }),
         false},
        {"one drop a frame late", bob, firstScore,
         Edited(first,
                [](ReplayData& d) {
                    const std::size_t drop = MiddleDrop(d);
                    // Only where the next input comes later still: the tape stays in order.
                    for (std::size_t i = drop; i < d.Inputs.size(); ++i) {
                        // Starts at the middle drop and takes the first one with room behind it. A
                        // drop at frame 100 may move to 101 if the next input is at 102 or later;
                        // with the next at 101 the two would share a frame, so the search goes on.
                        if (d.Inputs[i].Kind == TapeKind::Drop &&
                            (i + 1 == d.Inputs.size() ||
                             d.Inputs[i + 1].Frame > d.Inputs[i].Frame + 1)) {
                            ++d.Inputs[i].Frame;
                            // One drop is enough: the case must show that a single frame of
                            // difference is noticed.
                            return;
                        }
                    }
                    ADD_FAILURE() << "no drop to move";
                }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // An edit that left the file as it was would submit the genuine game, and its acceptance
        // would look like a fault of the verifier.
        EXPECT_TRUE(c.RefusedAtIntake || c.Replay != first) << "the edit changed nothing";
        Sent sent = Submit(c.Player, c.Claimed, c.Replay);
        if (c.RefusedAtIntake) {
            EXPECT_EQ(sent.Status, 422) << sent.Body.dump();
            EXPECT_EQ(sent.Body["error"], "bad_replay") << sent.Body.dump();
            continue;
        }
        ASSERT_EQ(sent.Status, 202) << sent.Body.dump();
        auto [status, ms] = Settled(sent.Body["submission"]);
        EXPECT_EQ(status["state"], "refused") << status.dump();
        // A missing reason reads as an empty text, which fails the check without throwing.
        EXPECT_NE(status.value("reason", "").find("does not reproduce"), std::string::npos)
            << status.dump();
        EXPECT_TRUE(Logged("Refused submission " + sent.Body["submission"].get<std::string>()))
            << service->Log();
    }
    // Her game sent again claiming more is the same submission: its first answer, nothing new.
    Sent again = Submit(ann, firstScore + 1000, first);
    // 200 instead of 202 marks an answer about a submission already known. The claimed score is
    // not among the parts a submission id is made from, so a higher claim does not make a new one.
    EXPECT_EQ(again.Status, 200) << again.Body.dump();
    EXPECT_EQ(again.Body["score"], firstScore);
    EXPECT_EQ(Rows("alltime"), annOnly);
    EXPECT_EQ(Rows("daily"), annOnly);

    // Another real game, with boosters, goes above it.
    Sent better = Submit(bob, boostersScore, boosters);
    ASSERT_EQ(better.Status, 202) << better.Body.dump();
    auto [second, secondMs] = Settled(better.Body["submission"]);
    ASSERT_EQ(second["state"], "accepted") << second.dump();
    std::cout << "[ figures ] a real game of " << boosters.size() << " bytes verified in "
              << secondMs << " ms from its submission\n";
    // Ann's row must be unchanged below Bob's after the refused attempts in both names.
    const Rows_t both = {{"Bob", boostersScore}, {"Ann", firstScore}};
    EXPECT_EQ(Rows("alltime"), both);
    EXPECT_EQ(Rows("daily"), both);
}

}  // namespace
}  // namespace BoardServer::testing
