// Two players on two data folders play the real game in this process against a real board
// service and Redis on loopback, submit the games the game recorded, have them played again by
// the service's own verifier, and see each other on the boards.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "GameLife.h"
#include "app/board-server/RedisTestServer.h"
#include "app/board-server/ServiceProcess.h"
#include "async/Async.h"
#include "core/DeploymentSettings.h"
#include "core/Paths.h"
#include "online/OnlineGameServices.h"
#include "replay/ReplayRecorder.h"
#include "services/Services.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/rating/RatingScreen.h"
#include "ui/Text.h"
#include "verify/ReplayVerifier.h"

namespace {

using BoardServer::testing::RedisTestServer;
using BoardServer::testing::ServiceProcess;
using scenes_testing::GameLife;

constexpr const char* NAME_STEP = "Canvas/RatingScreen/Card/Boards/SignIn/NameStep";

class OnlineBoardsPlayTest : public GameLife {
  protected:
    void SetUp() override {
        redis = std::make_unique<RedisTestServer>(serverDir.Path());
        ASSERT_TRUE(redis->Start());
    }
    // The service with the game's own verifier; `more` arguments after the usual ones.
    void StartService(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {
            "--port", "0", "--redis-port", std::to_string(redis->Port()), "--verifier", "game"};
        args.insert(args.end(), more.begin(), more.end());
        service = std::make_unique<ServiceProcess>(args, serverDir.Path() + "/service.log");
        const int port = service->ReadPort();
        ASSERT_GT(port, 0) << service->Log();
        eng::DeploymentSettings::Instance().Set(OnlineBoardsDef::BASE_URL_SETTING,
                                                "http://127.0.0.1:" + std::to_string(port));
    }
    void TearDown() override {
        GameLife::TearDown();
        eng::DeploymentSettings::Instance().Clear();
        RatingScreen::PlayReplay = {};
    }

    // The game started over `folder` with the provider the settings chose; its games are recorded
    // by the game and found again in the folder's replays for submission.
    void StartOver(const std::string& folder, unsigned seed) {
        Options options;
        options.Seed = seed;
        options.ToursTaken = true;
        options.BeforeBootstrap = [this] {
            ASSERT_NE(dynamic_cast<OnlineGameServices*>(&eng::Services::GameServices()), nullptr)
                << "the settings did not choose the online boards";
            // As the game's entry does: last in the frame, after the settings store.
            recorder.Install(runtime->GetWorld());
        };
        StartGame(folder, options);
        driver = std::make_unique<eng::ScriptDriver>(*runtime);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 15.0));
        if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 0.5)) {
            ASSERT_TRUE(Press("Canvas/DailyReward/Card/Take"));
            ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
        }
    }

    // Frames until the condition holds, for at most 20 s of real time (the network's).
    bool RunUntilReal(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool Active(const std::string& path) {
        eng::GameObject* object = World().Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    void ChooseName(const std::string& name) {
        ASSERT_TRUE(Press("Canvas/MainMenu/Safe/Rating"));
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
        ASSERT_TRUE(Active(NAME_STEP));
        const eng::Json typed =
            driver->Execute(std::string("type ") + NAME_STEP + "/NameField " + name);
        ASSERT_TRUE(typed["ok"].get<bool>()) << typed.dump();
        ASSERT_TRUE(Press(std::string(NAME_STEP) + "/ChooseName"));
        ASSERT_TRUE(RunUntilReal([&] { return !Active(NAME_STEP); }));
        ASSERT_TRUE(Press("Canvas/RatingScreen/Card/Close"));
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/RatingScreen"); }, 2.0));
    }

    // A game played until the glass is full, to its end screen; the score it shows.
    long long PlayToTheEnd(float left, float right) {
        Play();
        for (int drop = 0; drop < 400 && !IsOpen("Canvas/SecondChance"); ++drop) {
            Drop(drop % 2 == 0 ? left : right);
            RunSeconds(0.45);
        }
        EXPECT_TRUE(IsOpen("Canvas/SecondChance"));
        Press("Canvas/SecondChance/Card/WatchAd");  // no ad to show: as giving up
        EXPECT_TRUE(RunUntil([&] { return IsOpen("Canvas/EndGame"); }, 4.0));
        auto* end = static_cast<EndGame*>(Panel("Canvas/EndGame"));
        return std::stoll(end->_score->GetText());
    }

    // A game to its end screen; its score once the service has taken it.
    long long PlayAGame(float left, float right) {
        const long long score = PlayToTheEnd(left, right);
        auto& online = dynamic_cast<OnlineGameServices&>(eng::Services::GameServices());
        EXPECT_TRUE(RunUntilReal([&] { return online.QueuedCount() == 0; }));
        // The service played the game's own recording back to the score the end screen shows.
        EXPECT_TRUE(RunUntilReal([&] {
            return service->Log().find(": " + std::to_string(score) + " on endless") !=
                   std::string::npos;
        })) << service->Log()
            << GameLog();
        return score;
    }

    std::string GameLog() {
        std::ifstream in(eng::Paths::DataDir() + "/mergeglass.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The names and scores the all-time board shows, as `dump ui` lists them.
    std::vector<std::string> BoardLabels() {
        const eng::Json ui = driver->Execute("dump ui");
        std::vector<std::string> texts;
        for (const eng::Json& label : ui["data"]["labels"]) {
            const std::string path = label["path"].get<std::string>();
            if (path.find("RatingScreen/Card/Boards/AllTimeBoard") != std::string::npos) {
                texts.push_back(label["text"].get<std::string>());
            }
        }
        return texts;
    }

    ReplayRecorder recorder;
    eng::testing::TempDir serverDir;
    eng::testing::TempDir secondDir;
    std::unique_ptr<RedisTestServer> redis;
    std::unique_ptr<ServiceProcess> service;
};

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(OnlineBoardsPlayTest, TwoPlayersSeeEachOtherOnTheBoardsAndOneWatchesTheOthersReplay) {
    StartService();
    StartOver(dataDir.Path(), 7);
    ChooseName("Ann");
    const long long ann = PlayAGame(520.0f, 560.0f);
    ASSERT_GT(ann, 0);
    Quit();

    StartOver(secondDir.Path(), 11);
    // Ann's name, in other letters, is hers: the panel says so and stays on the name step.
    ASSERT_TRUE(Press("Canvas/MainMenu/Safe/Rating"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    ASSERT_TRUE(
        driver->Execute(std::string("type ") + NAME_STEP + "/NameField ann")["ok"].get<bool>());
    ASSERT_TRUE(Press(std::string(NAME_STEP) + "/ChooseName"));
    ASSERT_TRUE(RunUntilReal([&] { return Active(std::string(NAME_STEP) + "/Note"); }));
    EXPECT_EQ(World().Find(std::string(NAME_STEP) + "/Note")->GetComponent<LocalizedLabel>()->Term,
              "rating_name_taken");
    EXPECT_TRUE(Active(NAME_STEP));
    ASSERT_TRUE(Press("Canvas/RatingScreen/Card/Close"));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/RatingScreen"); }, 2.0));
    ChooseName("Bob");
    const long long bob = PlayAGame(300.0f, 780.0f);
    ASSERT_GT(bob, 0);
    Quit();

    // Ann comes back: signed in from her folder, both games listed on her all-time board.
    StartOver(dataDir.Path(), 7);
    std::vector<std::pair<std::string, std::string>> watched;
    RatingScreen::PlayReplay = [&](const std::string& name, const std::string& path) {
        watched.emplace_back(name, path);
    };
    ASSERT_TRUE(Press("Canvas/MainMenu/Safe/Rating"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    EXPECT_FALSE(Active(NAME_STEP));
    ASSERT_TRUE(RunUntilReal([&] { return Has(BoardLabels(), "Bob"); }))
        << driver->Execute("dump ui").dump();
    const std::vector<std::string> labels = BoardLabels();
    EXPECT_TRUE(Has(labels, "Ann"));
    EXPECT_TRUE(Has(labels, std::to_string(ann)));
    EXPECT_TRUE(Has(labels, std::to_string(bob)));

    // Bob's row (not her own) carries the watch button; it fetches his replay.
    std::string bobRow;
    for (int row = 1; row <= 2; ++row) {
        const std::string path =
            "Canvas/RatingScreen/Card/Boards/AllTimeBoard/Content/Row" + std::to_string(row);
        if (World().Find(path + "/Name")->GetComponent<eng::ui::Text>()->GetText() == "Bob") {
            bobRow = path;
        }
    }
    ASSERT_FALSE(bobRow.empty());
    ASSERT_TRUE(Press(bobRow + "/Watch"));
    ASSERT_TRUE(RunUntilReal([&] { return !watched.empty(); }));
    EXPECT_EQ(watched[0].first, "Bob");
    // Saved under the data folder, said so on the panel, and handed to the player as a file.
    const std::string path = watched[0].second;
    EXPECT_EQ(path.rfind(dataDir.Path() + "/replays/downloaded/", 0), 0u) << path;
    std::ifstream saved(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    std::string error;
    const auto summary = ReadReplaySummary(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), error);
    ASSERT_TRUE(summary) << error;
    const std::string note = "Canvas/RatingScreen/Card/ReplayNote";
    EXPECT_TRUE(Active(note));
    EXPECT_NE(World().Find(note)->GetComponent<eng::ui::Text>()->GetText().find("Replay saved: "),
              std::string::npos);
    EXPECT_EQ(summary->Score, bob);
}

}  // namespace

namespace {

// A service that plays no replay of this build refuses the game: the end screen says so, and so
// does the rating panel.
TEST_F(OnlineBoardsPlayTest, AGameTheServiceRefusesIsNotAcceptedOnTheEndScreen) {
    StartService({"--replay-version", "0.0.0-none"});
    StartOver(dataDir.Path(), 7);
    ChooseName("Ann");
    const long long score = PlayToTheEnd(520.0f, 560.0f);
    ASSERT_GT(score, 0);
    const std::string note = "Canvas/EndGame/Card/PictureFrame/RefusedNote";
    ASSERT_NE(World().Find(note), nullptr);
    ASSERT_TRUE(RunUntilReal([&] { return Active(note); })) << service->Log() << GameLog();
    EXPECT_EQ(World().Find(note)->GetComponent<eng::ui::Text>()->GetText(),
              "Your score " + std::to_string(score) + " was not accepted.");
    EXPECT_TRUE(RunUntilReal([&] {
        return service->Log().find("which this service does not play") != std::string::npos;
    })) << service->Log();

    // The next game's end starts without it, and a late refusal of the earlier game is not its.
    auto* end = static_cast<EndGame*>(Panel("Canvas/EndGame"));
    end->SetScore(static_cast<int>(score) + 1);
    EXPECT_FALSE(Active(note));
    eng::Services::GameServices().OnScoreRefused.Raise({"Score", score, "late"});
    EXPECT_FALSE(Active(note));
    eng::Services::GameServices().OnScoreRefused.Raise({"Score", score + 1, "refused"});
    EXPECT_TRUE(Active(note));
}

}  // namespace
