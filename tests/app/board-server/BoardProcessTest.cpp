/*
 * Runs the service as separate processes and drives it over HTTP while reading the shared Redis
 * directly. Twenty players register and send ten games each, spread over two servers, and three
 * verifier processes take the 200 submissions from one stream. Once at least 40 are settled, or
 * the time is up, the first verifier is killed, and the rest must finish its work. The settled
 * counter, the pending entries, the verifiers' logs and the final board are then compared with
 * each other.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <regex>
#include <set>
#include <thread>

#include "BoardKeys.h"
#include "RedisTestServer.h"
#include "ScriptedReplayVerifier.h"
#include "ServiceProcess.h"
#include "TestPlayer.h"
#include "support/TempDir.h"

namespace BoardServer::testing {
namespace {

using nlohmann::json;

std::string SubmitBody(const TestPlayer& player, std::int64_t score, const std::string& replay) {
    return player.SubmitJson("endless", score, replay);
}

// Two servers and three verifier processes on one Redis, one verifier killed halfway: every
// game is still verified, and settled exactly once.
TEST(BoardProcessTest, TwoServersAndThreeWorkersSettleEverySubmissionOnce) {
    eng::testing::TempDir dir;
    RedisTestServer redis(dir.Path());
    ASSERT_TRUE(redis.Start());
    const std::string redisPort = std::to_string(redis.Port());
    const std::vector<std::string> common = {
        "--redis-port",     redisPort, "--verifier",  "scripted",
        "--replay-version", "1.0.0",   "--max-bytes", "4096"};
    // The role's own flags come first and the common ones are appended. The vector is taken by
    // value, so each process gets its own list.
    auto args = [&](std::vector<std::string> more) {
        more.insert(more.end(), common.begin(), common.end());
        return more;
    };
    std::vector<std::unique_ptr<ServiceProcess>> servers;
    std::vector<int> ports;
    // Port 0 lets the system pick a free port, which ReadPort then reports. A port of 0 or below
    // stops the test with the server's log.
    for (int i = 0; i < 2; ++i) {
        servers.push_back(
            std::make_unique<ServiceProcess>(args({"--role", "server", "--port", "0"}),
                                             dir.Path() + "/server" + std::to_string(i) + ".log"));
        ports.push_back(servers.back()->ReadPort());
        ASSERT_GT(ports.back(), 0) << servers.back()->Log();
    }
    std::vector<std::unique_ptr<ServiceProcess>> workers;
    // One worker thread per process, so a process has a single consumer. An entry must lie idle
    // for 500 ms before another verifier may claim it.
    for (int i = 0; i < 3; ++i) {
        workers.push_back(std::make_unique<ServiceProcess>(
            args({"--role", "worker", "--workers", "1", "--claim-idle-ms", "500"}),
            dir.Path() + "/worker" + std::to_string(i) + ".log"));
    }

    httplib::Client first("127.0.0.1", ports[0]);
    httplib::Client second("127.0.0.1", ports[1]);
    std::vector<TestPlayer> players;
    for (int p = 0; p < 20; ++p) {
        players.push_back(TestPlayer{"Player " + std::to_string(p)});
        auto reply = first.Post("/api/players", players.back().RegisterBody(), "application/json");
        ASSERT_TRUE(reply && reply->status == 200);
    }
    // One oversized body, refused by the HTTP layer before anything is read.
    const std::string huge =
        ScriptedReplayVerifier::Make("1.0.0", "Endless", 1, 60, 1, {}, std::string(8000, 'x'));
    // The padding alone is 8000 characters, above the 4096 bytes given with --max-bytes.
    auto refused =
        first.Post("/api/submissions", SubmitBody(players[0], 1, huge), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);

    std::vector<std::string> ids;
    for (int g = 0; g < 10; ++g) {
        for (int p = 0; p < 20; ++p) {
            // No two games share a score: player 3's game 7 scores 3007. A player's scores rise
            // with g, so the last game, g = 9, is the best one.
            const std::int64_t score = p * 1000 + g;
            const std::string replay =
                ScriptedReplayVerifier::Make("1.0.0", "Endless", score, 600, score) +
                "sleep_ms=15\n";
            // Each player's games alternate between the servers: player 0 sends game 0 to the
            // first and game 1 to the second.
            auto& client = (g + p) % 2 == 0 ? first : second;
            auto reply = client.Post("/api/submissions", SubmitBody(players[p], score, replay),
                                     "application/json");
            ASSERT_TRUE(reply);
            ASSERT_EQ(reply->status, 202) << reply->body;
            ids.push_back(json::parse(reply->body)["submission"]);
        }
    }
    RedisClient client(redis.Address());
    const BoardKeys keys{"endless"};
    auto settled = [&] {
        // A counter that does not exist yet reads as 0.
        return client.Command({"GET", keys.SettledCount()}).AsInteger().value_or(0);
    };
    // Both waiting loops share this one deadline, so together they take about 60 seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (settled() < 40 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The process id and worker index end the killed verifier's consumer name. The check on
    // unlogged submissions compares against this ending.
    const std::string killedConsumer = "-" + std::to_string(workers[0]->Pid()) + "-0";
    workers[0]->Kill();
    const std::int64_t atKill = settled();
    // With all 200 settled before the kill, nothing would be left to take over and the test would
    // prove nothing.
    EXPECT_LT(atKill, 200) << "the kill came after the run";
    while (settled() < 200 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The wait is longer than the 500 ms claim time, so an entry left unacknowledged could be
    // claimed again within it.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(700));  // anything settled twice shows now
    EXPECT_EQ(settled(), 200);
    // The first item of the XPENDING summary is the number of entries delivered but not
    // acknowledged.
    EXPECT_EQ(client.Command({"XPENDING", keys.Stream(), BoardKeys::Group()}).Items[0].Integer, 0);

    // Each submission accepted once, by one of the verifiers: each logs what it settled, but the
    // killed one may have settled its last before it could say so.
    std::map<std::string, int> acceptedLines;
    const std::regex accepted(R"(Accepted submission (\S+) )");
    for (auto& worker : workers) {
        // The log is copied into a local because the regex iterators point into the string and
        // need it to outlive them.
        const std::string log = worker->Log();
        for (auto it = std::sregex_iterator(log.begin(), log.end(), accepted);
             it != std::sregex_iterator(); ++it) {
            ++acceptedLines[(*it)[1].str()];
        }
    }
    for (const auto& id : ids) {
        // Looking up an id that was never logged inserts it with a count of 0.
        if (acceptedLines[id] == 0) {
            auto record = json::parse(client.Command({"GET", keys.Submission(id)}).Text);
            const std::string verifier = record["verifier"];
            // The size is compared first, so the subtraction in the suffix comparison cannot wrap
            // around.
            EXPECT_TRUE(verifier.size() > killedConsumer.size() &&
                        verifier.compare(verifier.size() - killedConsumer.size(),
                                         killedConsumer.size(), killedConsumer) == 0)
                << id << " settled by " << verifier << " but never logged";
        } else {
            EXPECT_EQ(acceptedLines[id], 1) << id;
        }
        // The state is read from the second server, including for submissions sent to the first.
        auto status = second.Get("/api/submissions/" + id);
        ASSERT_TRUE(status);
        EXPECT_EQ(json::parse(status->body)["state"], "accepted") << id;
    }
    EXPECT_TRUE(workers[1]->Log().find("took over") != std::string::npos ||
                workers[2]->Log().find("took over") != std::string::npos)
        << "no verifier took over the killed one's entries";

    // Each player's best, read from either server.
    auto board = second.Get("/api/boards/endless?scope=alltime&top=100");
    ASSERT_TRUE(board);
    auto entries = json::parse(board->body)["entries"];
    ASSERT_EQ(entries.size(), 20u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Row 0 is player 19 with 19 * 1000 + 9 = 19009, and row 19 is player 0 with 9.
        EXPECT_EQ(entries[i]["score"], (19 - static_cast<int>(i)) * 1000 + 9);
        EXPECT_EQ(entries[i]["rank"], i + 1);
    }
    for (auto& worker : workers) {
        worker->Stop();
    }
    for (auto& server : servers) {
        // Only the servers' exit results are checked, since one of the workers was killed.
        EXPECT_EQ(server->Stop(), 0);
    }
}

}  // namespace
}  // namespace BoardServer::testing
