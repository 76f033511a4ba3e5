/*
 * Runs the online score provider against a real board service process and a Redis server on the
 * local machine, and is built only where the board server is available. Each test device has its
 * own folder and provider; a reported score makes the provider ask for a replay, queue the game
 * and submit it, and the service plays the replay back before it ranks the score. Nothing arrives
 * unless frames are stepped, so the helpers start a request and then step until its callback has
 * run. Redis and the port outlive a stopped service, which lets a test bring the service back with
 * its players still registered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "async/Async.h"
#include "online/OnlineGameServices.h"
#include "platform/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#if MG_HAVE_BOARD_SERVER
#include "ScriptedReplayVerifier.h"
#include "app/board-server/RedisTestServer.h"
#include "app/board-server/ServiceProcess.h"

namespace {

using BoardServer::ScriptedReplayVerifier;
using BoardServer::testing::RedisTestServer;
using BoardServer::testing::ServiceProcess;

// Given to the service as the replay version it accepts and written into the scripted replays. The
// two must agree, or the service refuses the game.
constexpr const char* VERSION = "1.0.0";

// A player's device: its own folder and provider, and the games it "played" (scripted replays
// that state their score; `Cheat` makes the replay play back to less than it claims).
struct Device {
    // Kept when the provider is rebuilt, as are the two counters below; this is what makes a
    // restart the same device.
    std::string Folder;
    std::unique_ptr<OnlineGameServices> Services;
    // Subtracted from the score the replay plays back to: with 100, a claim of 900 plays back to
    // 800.
    long long Cheat = 0;
    // Counts the replays the provider has asked for, which shows whether one game led to one
    // submission.
    int Games = 0;
};

class OnlineGameServicesTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        http = std::make_unique<eng::HttpClient>();
        world->AddSystem(http.get());
        redis = std::make_unique<RedisTestServer>(dir.Path());
        ASSERT_TRUE(redis->Start());
        // Chosen once and kept, so that a service started again later is found at the address the
        // devices already have.
        port = RedisTestServer::FreePort();
        StartService();
    }
    void TearDown() override {
        // The providers go first, while the HTTP client and the world they work with still exist.
        // The client is taken out of the world before it is destroyed, because the world was
        // handed a plain pointer to it.
        devices.clear();
        service.reset();
        world->RemoveSystem(http.get());
        http.reset();
        EngineFixture::TearDown();
    }

    void StartService() {
        // Called by SetUp and again by a test that has stopped the service. The earlier process
        // must be stopped before this call: the new one is constructed before the assignment lets
        // go of the old, and both use the same port.
        service = std::make_unique<ServiceProcess>(
            std::vector<std::string>{"--port", std::to_string(port), "--redis-port",
                                     std::to_string(redis->Port()), "--verifier", "scripted",
                                     "--replay-version", VERSION, "--workers", "1"},
            dir.Path() + "/service.log");
        // Reading back the port confirms that the process came up where the devices will look for
        // it; if not, its log is printed with the failure.
        ASSERT_EQ(service->ReadPort(), port) << service->Log();
    }

    Device& NewDevice(const std::string& name) {
        // Held by pointer so that the device keeps its address when the vector grows. The returned
        // reference and the replay source both rely on that.
        auto device = std::make_unique<Device>();
        device->Folder = dir.Path() + "/" + name;
        devices.push_back(std::move(device));
        Restart(*devices.back());
        return *devices.back();
    }

    // The program starting again over the same folder.
    void Restart(Device& device) {
        // The old provider is gone before the new one opens the same folder, so two of them never
        // work on one queue.
        device.Services.reset();
        OnlineBoardsDef def;
        def.BaseUrl = "http://127.0.0.1:" + std::to_string(port);
        def.Directory = device.Folder;
        // Short retry and poll times, so that a test sees several attempts within a few seconds.
        def.RetryFirstMs = 200;
        def.RetryLongestMs = 1000;
        def.PollMs = 100;
        def.TimeoutMs = 3000;
        device.Services = std::make_unique<OnlineGameServices>(def);
        Device* self = &device;
        device.Services->SetReplaySource(
            [self](long long score, OnlineGameServices::ReplayAnswer answer) {
                // Raised before the replay is made, so the first game carries the tag 1 and each
                // later game a different one.
                self->Games += 1;
                // On a later frame, as the recorder's file comes.
                [](std::string replay, OnlineGameServices::ReplayAnswer answer) -> eng::Task<void> {
                    // The replay and the answer come in as parameters, which the coroutine keeps
                    // for itself. The lambda is a temporary that is gone before the next frame, so
                    // anything it captured would no longer be there after this wait.
                    co_await eng::async::NextFrame();
                    answer(std::move(replay));
                }(ScriptedReplayVerifier::Make(VERSION, "Endless", score, 600, score - self->Cheat,
                                               {}, std::to_string(self->Games)),
                  std::move(answer))
                                                                                       .Forget();
            });
    }

    // Frames until the condition holds, for at most 20 s of real time (the network's).
    bool RunUntil(const std::function<bool()>& condition) {
        // Real time and not game time, since the answers come from other processes. The condition
        // is tested before the clock and before the first step, so one that already holds costs no
        // frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            // Leaves the service and Redis some processor time between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    eng::IGameServices::NameChoice Choose(Device& device, const std::string& name) {
        // Empty until the callback has run, which tells a missing answer from a refusal.
        std::optional<eng::IGameServices::NameChoice> result;
        device.Services->ChooseName(name, [&](const auto& choice) { result = choice; });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        return result.value_or(eng::IGameServices::NameChoice{});
    }

    // Both boards, as the end of a game that beat both bests reports it.
    std::vector<std::pair<bool, std::string>> Report(Device& device, long long score) {
        std::vector<std::pair<bool, std::string>> answers;
        for (const char* board :
             {OnlineGameServices::DAILY_BOARD, OnlineGameServices::ALL_TIME_BOARD}) {
            // Both reports are made before any frame is stepped, as at the end of one game, and
            // the provider treats them as a single game. The answers are collected in the order
            // they arrive and don't say which board they belong to.
            device.Services->ReportScore(
                board, score,
                [&answers](bool ok, const std::string& error) { answers.emplace_back(ok, error); });
        }
        EXPECT_TRUE(RunUntil([&] { return answers.size() == 2; }));
        return answers;
    }

    eng::LeaderboardScores Load(Device& device, const char* board) {
        std::optional<eng::LeaderboardScores> result;
        // Asks for at most ten entries.
        eng::Leaderboard query{board, 10};
        device.Services->LoadScores(query,
                                    [&](const eng::LeaderboardScores& scores) { result = scores; });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        return result.value_or(eng::LeaderboardScores{});
    }

    eng::testing::TempDir dir;
    std::unique_ptr<eng::HttpClient> http;
    // Members are destroyed in reverse order, so Redis is gone before the folder it was given.
    std::unique_ptr<RedisTestServer> redis;
    int port = 0;
    std::unique_ptr<ServiceProcess> service;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(OnlineGameServicesTest, ChoosingANameRegistersOnceAndATakenOrBadNameIsRefused) {
    Device& ann = NewDevice("ann");
    EXPECT_FALSE(ann.Services->IsSignedIn());
    EXPECT_TRUE(ann.Services->OffersNameChoice());
    EXPECT_TRUE(Choose(ann, "Ann Lee").Ok);
    EXPECT_TRUE(ann.Services->IsSignedIn());
    ASSERT_TRUE(ann.Services->GetLocalPlayer());
    EXPECT_EQ(ann.Services->GetLocalPlayer()->DisplayName, "Ann Lee");

    Device& bob = NewDevice("bob");
    // Differs from the registered name in its capitals alone, so names are compared without regard
    // to case.
    const auto taken = Choose(bob, "ann lee");
    EXPECT_FALSE(taken.Ok);
    EXPECT_EQ(taken.Code, "name_taken");
    const auto bad = Choose(bob, "B");
    EXPECT_EQ(bad.Code, "bad_name");
    EXPECT_FALSE(bob.Services->IsSignedIn());

    // Signed in again after a restart, without asking anyone.
    Restart(ann);
    // Checked before any frame is stepped: the sign-in comes from the device's folder, not from an
    // answer of the service.
    EXPECT_TRUE(ann.Services->IsSignedIn());
    EXPECT_EQ(ann.Services->GetLocalPlayer()->DisplayName, "Ann Lee");
}

TEST_F(OnlineGameServicesTest, ReportedGamesAreRankedOnBothBoardsWithTheirReplays) {
    Device& ann = NewDevice("ann");
    Device& bob = NewDevice("bob");
    ASSERT_TRUE(Choose(ann, "Ann").Ok);
    ASSERT_TRUE(Choose(bob, "Bob").Ok);
    // An ok here means the game was accepted, not merely queued, which is why the boards can be
    // read straight afterwards.
    for (const auto& [ok, error] : Report(ann, 500)) {
        EXPECT_TRUE(ok) << error;
    }
    for (const auto& [ok, error] : Report(bob, 800)) {
        EXPECT_TRUE(ok) << error;
    }
    EXPECT_EQ(ann.Services->QueuedCount(), 0u);
    // One game, one replay asked for and one submission, whichever boards it beat.
    EXPECT_EQ(ann.Games, 1);

    for (const char* board :
         {OnlineGameServices::ALL_TIME_BOARD, OnlineGameServices::DAILY_BOARD}) {
        eng::LeaderboardScores scores = Load(ann, board);
        ASSERT_EQ(scores.Error, "");
        ASSERT_EQ(scores.Scores.size(), 2u) << board;
        EXPECT_EQ(scores.Scores[0].PlayerName, "Bob");
        EXPECT_EQ(scores.Scores[0].Value, 800);
        EXPECT_EQ(scores.Scores[0].Rank, 1);
        EXPECT_EQ(scores.Scores[1].PlayerName, "Ann");
        EXPECT_EQ(scores.Scores[1].Rank, 2);
        // The asking player's own entry comes separately from the list: Ann, with 500, stands
        // second to Bob's 800.
        ASSERT_TRUE(scores.PlayerScore);
        EXPECT_EQ(scores.PlayerScore->Rank, 2);
        EXPECT_EQ(scores.PlayerScore->Value, 500);
        EXPECT_FALSE(scores.Scores[0].Replay.empty());

        std::optional<std::string> replay;
        ann.Services->LoadReplay(scores.Scores[0],
                                 [&](const std::string& bytes, const std::string& error) {
                                     EXPECT_EQ(error, "");
                                     replay = bytes;
                                 });
        ASSERT_TRUE(RunUntil([&] { return replay.has_value(); }));
        // Ann is reading Bob's replay. The scripted replay states its score as text, so finding
        // 800 shows that the right one was fetched.
        EXPECT_NE(replay->find("score=800"), std::string::npos) << *replay;
    }
}

TEST_F(OnlineGameServicesTest, QueuedGamesSurviveARestartAndGoOutWhenTheServiceIsBack) {
    Device& ann = NewDevice("ann");
    ASSERT_TRUE(Choose(ann, "Ann").Ok);
    service->Stop();

    const auto answers = Report(ann, 700);
    // Not ok, yet not lost: the caller is told the game is queued, and the queue holds one entry
    // for the two boards.
    EXPECT_FALSE(answers[0].first);
    EXPECT_NE(answers[0].second.find("queued"), std::string::npos) << answers[0].second;
    EXPECT_EQ(ann.Services->QueuedCount(), 1u);
    RunSeconds(3.0);  // a few retries while nobody answers
    EXPECT_EQ(ann.Services->QueuedCount(), 1u);

    Restart(ann);
    // Read back from the folder by a new provider, before any frame has run.
    EXPECT_EQ(ann.Services->QueuedCount(), 1u);
    StartService();
    ASSERT_TRUE(RunUntil([&] { return ann.Services->QueuedCount() == 0; }));
    const eng::LeaderboardScores scores = Load(ann, OnlineGameServices::ALL_TIME_BOARD);
    ASSERT_EQ(scores.Scores.size(), 1u) << scores.Error;
    EXPECT_EQ(scores.Scores[0].Value, 700);
    // An empty queue alone could also mean that the game was dropped, so the absence of a refusal
    // is checked as well.
    EXPECT_FALSE(ann.Services->LastRefusal());
}

TEST_F(OnlineGameServicesTest, AGameThatDoesNotPlayBackToItsScoreIsShownAsNotAccepted) {
    Device& ann = NewDevice("ann");
    ASSERT_TRUE(Choose(ann, "Ann").Ok);
    std::vector<eng::IGameServices::ScoreRefusal> refused;
    // Subscribed on this provider object; a call to Restart would replace it and leave the list
    // without further refusals.
    ann.Services->OnScoreRefused.Subscribe(
        [&](const eng::IGameServices::ScoreRefusal& refusal) { refused.push_back(refusal); });
    ann.Cheat = 100;
    for (const auto& [ok, error] : Report(ann, 900)) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("not accepted"), std::string::npos) << error;
    }
    // One refusal for the game, although both boards got a failed answer.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].Score, 900);
    ASSERT_TRUE(ann.Services->LastRefusal());
    EXPECT_EQ(ann.Services->LastRefusal()->Score, 900);
    EXPECT_EQ(ann.Services->QueuedCount(), 0u);
    // The game is left off altogether: the 800 it really played back to is not ranked in place of
    // the claimed 900.
    EXPECT_TRUE(Load(ann, OnlineGameServices::ALL_TIME_BOARD).Scores.empty());

    // Refused at the door too (a replay of another version): dropped, not retried.
    ann.Cheat = 0;
    ann.Services->SetReplaySource([](long long score, OnlineGameServices::ReplayAnswer answer) {
        // Answers within the call itself, unlike the usual source, which waits for a frame. The
        // score is honest here, so the version alone causes the refusal.
        answer(ScriptedReplayVerifier::Make("0.0.1", "Endless", score, 600, score));
    });
    const auto answers = Report(ann, 300);
    EXPECT_FALSE(answers[0].first);
    EXPECT_EQ(refused.size(), 2u);
    EXPECT_EQ(ann.Services->QueuedCount(), 0u);
    // The queue file stays on disk after its last entry has gone.
    EXPECT_TRUE(std::filesystem::exists(ann.Folder + "/queue.json"));
}

}  // namespace
#endif
