/*
 * Gives board tests a complete small server: a Redis of their own, a BoardService on top and a
 * VerifierWorker that settles what was submitted. A test registers players, hands the service
 * replays built with Game, calls SettleAll to run the worker in the same thread, and reads the
 * result through Read or Rows. Nothing is verified between those calls, so the order is entirely
 * the test's.
 */
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "BoardService.h"
#include "RedisTestServer.h"
#include "ScriptedReplayVerifier.h"
#include "TestPlayer.h"
#include "UtcDay.h"
#include "VerifierWorker.h"
#include "support/TempDir.h"

namespace BoardServer::testing {

// The service and one verifier in this process, over a Redis of the test's own, on a clock the
// test sets. The replays are scripted ones that state their figures.
class BoardFixture : public ::testing::Test {
  protected:
    // The config is filled in before MakeService, which builds the service and the worker from it.
    void SetUp() override {
        ASSERT_TRUE(redis.Start()) << "redis-server did not start";
        config.ReplayVersions = {"1.0.0"};
        config.Listed = 3;
        MakeService();
    }

    // Can be called again after a change to the config; Redis keeps running, so its data stays.
    // The clock lambda reads `now` on each call, so setting the member moves the service's time
    // without a rebuild.
    void MakeService() {
        pool = std::make_unique<RedisPool>(redis.Address());
        service = std::make_unique<BoardService>(config, *pool, verifier, [this] { return now; });
        WorkerConfig worker;
        worker.Consumer = "test-verifier";
        worker.ClaimIdleMs = 100;
        worker.BlockMs = 50;
        this->worker = std::make_unique<VerifierWorker>(worker, config, redis.Address(), verifier);
    }

    // Two different scores make a replay that states one result and plays out to another, which
    // verification reports as diverging.
    static std::string Game(std::int64_t score, std::int64_t replayed, const std::string& salt = {},
                            const std::string& version = "1.0.0",
                            const std::string& mode = "Endless", std::uint64_t frames = 3600) {
        return ScriptedReplayVerifier::Make(version, mode, score, frames, replayed, {}, salt);
    }
    static std::string Game(std::int64_t score, const std::string& salt = {}) {
        return Game(score, score, salt);
    }

    static nlohmann::json Body(const Reply& reply) { return nlohmann::json::parse(reply.Body); }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Register(const TestPlayer& player) {
        Reply reply = service->Register(player.RegisterBody());
        ASSERT_EQ(reply.Status, 200) << reply.Body;
    }

    // Verifies everything queued.
    int SettleAll() {
        // Stops after two passes in a row that settle nothing: passes of 3, 0, 2, 0, 0 return 5.
        int settled = 0;
        for (int idle = 0; idle < 2;) {
            int now = worker->Pass(50);
            settled += now;
            idle = now == 0 ? idle + 1 : 0;
        }
        return settled;
    }

    nlohmann::json Read(const std::string& scope, const std::string& player = {},
                        const std::string& day = {}) {
        std::map<std::string, std::string> params{{"scope", scope}, {"top", "100"}};
        if (!player.empty())
            params["player"] = player;
        if (!day.empty())
            params["day"] = day;
        Reply reply = service->Board("endless", params);
        EXPECT_EQ(reply.Status, 200) << reply.Body;
        return Body(reply);
    }

    // (name, score) of a board, best first.
    std::vector<std::pair<std::string, std::int64_t>> Rows(const std::string& scope,
                                                           const std::string& day = {}) {
        std::vector<std::pair<std::string, std::int64_t>> rows;
        const nlohmann::json board = Read(scope, {}, day);
        for (const auto& entry : board["entries"]) {
            rows.emplace_back(entry["name"], entry["score"]);
        }
        return rows;
    }

    eng::testing::TempDir dir;
    // Declaration order matters here: the server is built from the folder's path, and destruction
    // runs backwards, so worker, service and pool are gone before Redis and its folder.
    RedisTestServer redis{dir.Path()};
    ServiceConfig config;
    ScriptedReplayVerifier verifier;
    // Noon UTC, twelve hours away from a change of day on either side.
    std::int64_t now = *UtcDay::Start("2027-01-04") + 12 * 3600;
    std::unique_ptr<RedisPool> pool;
    std::unique_ptr<BoardService> service;
    std::unique_ptr<VerifierWorker> worker;
};

}  // namespace BoardServer::testing
