// The arcade as a player meets it, through the real program headless on the virtual clock: the
// roadmap from the menu, level 1 cleared by a player that drops spheres onto the wall, the win
// panel's rewards, level 2 lost with its second chance and retried, a restart mid-level, and a
// boss level beaten. Screenshots of each screen land in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Json.h"
#include "support/ScriptedProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::ScriptedProgram;

constexpr int MAX_DROPS = 320;
// Taps land in the glass, below the next-sphere row.
constexpr int DROP_Y = 700;

class ArcadeBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(ARCADE_SHOTS_DIR);
        data = fs::path(work.Path()) / "data";
        // A player past the age question and the menu's, arcade's and boss's tutorials; no ad
        // is shown (no app key), so no banner or interstitial comes between the levels.
        fs::create_directories(data);
        std::ofstream(data / "prefs.json")
            << R"({"user_age": 30, "LocalData": "{\"MenuTutorCompleted\":true,)"
            << R"(\"ArcadeTutorCompleted\":true,\"BossTutorCompleted\":true,\"Coins\":200}"})";
        config = fs::path(work.Path()) / "no-ads.json";
        std::ofstream(config) << R"({"ads.app_key": ""})";
    }

    void Launch() {
        game = std::make_unique<ScriptedProgram>(
            MERGEGLASS_BINARY,
            std::vector<std::string>{"--headless", "--virtual-time", "--data-dir", data.string(),
                                     "--config", config.string(), "--seed", "5", "--script", "-"},
            (fs::path(work.Path()) / ("game" + std::to_string(++runs) + ".log")).string());
        ASSERT_TRUE(game->Started());
        Ok("expect-log 8000 Open MainMenu");
    }

    eng::Json Ok(const std::string& command) {
        std::optional<eng::Json> answer = game->Send(command);
        EXPECT_TRUE(answer) << command << ": no answer";
        if (!answer) {
            return eng::Json::object();
        }
        EXPECT_TRUE(answer->value("ok", false)) << command << ": " << answer->dump();
        return *answer;
    }
    eng::Json Dump(const std::string& what) { return Ok("dump " + what)["data"]; }
    void Shot(const std::string& name) {
        Ok("screenshot " + (fs::path(ARCADE_SHOTS_DIR) / (name + ".png")).string());
    }
    bool IsOpen(const std::string& panel) {
        const eng::Json ui = Dump("ui");
        for (const eng::Json& open : ui["open"]) {
            if (open == panel) {
                return true;
            }
        }
        return false;
    }

    // Polls the panels every 100 ms of game time for up to `ms`.
    bool WaitOpen(const std::string& panel, int ms, bool open = true) {
        for (int t = 0; t < ms; t += 100) {
            if (IsOpen(panel) == open) {
                return true;
            }
            Ok("wait 100");
        }
        ADD_FAILURE() << panel << (open ? " did not open" : " did not close");
        return false;
    }
    bool WaitLevel(int level, int ms) {
        for (int t = 0; t < ms; t += 100) {
            const eng::Json arcade = Dump("arcade");
            if (arcade["level"] == level && !arcade.value("completed", true)) {
                return true;
            }
            Ok("wait 100");
        }
        ADD_FAILURE() << "level " << level << " did not start";
        return false;
    }

    void PlayFromRoadmap(int level, const std::string& shot) {
        WaitOpen("Roadmap", 3000);
        Ok("wait 2000");
        if (!shot.empty()) {
            Shot(shot);
        }
        Ok("press Canvas/Roadmap/Safe/Play");
        WaitLevel(level, 5000);
        WaitOpen("GamePanel", 3000);
    }

    // Drops above the highest standing block (or the boss) until the level is complete.
    int PlayToWin(const std::string& crackShot) {
        bool cracked = false;
        for (int drop = 0; drop < MAX_DROPS; ++drop) {
            const eng::Json arcade = Dump("arcade");
            if (arcade.value("completed", false)) {
                return drop;
            }
            float x = 540.0f;
            if (arcade["boss"].get<bool>()) {
                x = arcade["boss_tap_x"].get<float>() + (drop % 3 - 1) * 120.0f;
            } else {
                float top = -1e9f;
                for (const eng::Json& block : arcade["blocks"]) {
                    const float y = block["y"].get<float>();
                    if (y > top + 0.01f) {
                        top = y;
                        x = block["tap_x"].get<float>();
                    }
                }
            }
            if (!cracked && !crackShot.empty() && drop == 8) {
                Shot(crackShot);
                cracked = true;
            }
            Ok("tap " + std::to_string(static_cast<int>(x)) + " " + std::to_string(DROP_Y));
            Ok("wait 450");
        }
        ADD_FAILURE() << "the level was not cleared in " << MAX_DROPS << " drops";
        return MAX_DROPS;
    }

    // Builds a tower: each sphere dropped onto the highest one, until the glass overflows and
    // the second chance is offered.
    void OverflowTheGlass(bool offered) {
        for (int drop = 0; drop < MAX_DROPS; ++drop) {
            const eng::Json field = Dump("field");
            float x = 0.0f;
            float top = -1e9f;
            for (const eng::Json& sphere : field["spheres"]) {
                if (sphere["dynamic"].get<bool>() && sphere["y"].get<float>() > top) {
                    top = sphere["y"].get<float>();
                    x = sphere["x"].get<float>();
                }
            }
            // World units to reference pixels: the camera shows 10.8 units across 1080.
            Ok("tap " + std::to_string(static_cast<int>(540.0f + 100.0f * x)) + " " +
               std::to_string(DROP_Y));
            Ok("wait 450");
            if (IsOpen(offered ? "SecondChance" : "FailArcade")) {
                return;
            }
        }
        ADD_FAILURE() << "the glass never overflowed";
    }

    static int Boosters(const eng::Json& record) {
        int total = 0;
        for (const auto& [name, count] : record["BoostersData"].items()) {
            total += count.get<int>();
        }
        return total;
    }

    // A stored record at level index `level` with `done` completed: a first run makes the
    // record, which is then edited as a returning player's would read.
    void StoreLevel(int level, std::vector<int> done) {
        Launch();
        Ok("quit");
        ASSERT_EQ(game->ExitCode(std::chrono::seconds(20)), 0);
        const fs::path prefsPath = data / "prefs.json";
        std::ifstream in(prefsPath);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::optional<eng::Json> prefs = eng::json::Parse(text.str());
        ASSERT_TRUE(prefs && prefs->contains("LocalData")) << text.str();
        std::optional<eng::Json> record =
            eng::json::Parse((*prefs)["LocalData"].get<std::string>());
        ASSERT_TRUE(record);
        (*record)["CurrentLevel"] = level;
        (*record)["CompletedLevels"] = done;
        (*prefs)["LocalData"] = record->dump();
        std::ofstream(prefsPath) << prefs->dump();
    }

    eng::testing::TempDir work;
    fs::path data;
    fs::path config;
    std::unique_ptr<ScriptedProgram> game;
    int runs = 0;
};

TEST_F(ArcadeBinaryTest, TheFirstLevelIsClearedAndPaysItsReward) {
    Launch();
    const eng::Json before = Dump("record");
    Ok("press Canvas/MainMenu/Safe/PlayArcade");
    PlayFromRoadmap(1, "roadmap");
    PlayToWin("cracked-blocks");
    WaitOpen("WinArcade", 3000);
    Ok("wait 700");
    Shot("win");
    const eng::Json won = Dump("record");
    EXPECT_EQ(won["CurrentLevel"], 1);
    EXPECT_EQ(won["CompletedLevels"], eng::Json::array({0}));
    EXPECT_EQ(won["Coins"].get<int>(), before["Coins"].get<int>() + 50);
    // One booster drawn.
    EXPECT_EQ(Boosters(won), Boosters(before) + 1);

    // Next starts the following level at once.
    Ok("press Canvas/WinArcade/Card/Next");
    WaitLevel(2, 5000);
    WaitOpen("GamePanel", 3000);
    EXPECT_FALSE(IsOpen("Roadmap"));
    // Past the clouds.
    Ok("wait 2000");
    Shot("level-two-after-next");
    // The roadmap is one way home away.
    Ok("press Canvas/GamePanel/Safe/Home");
    WaitOpen("MainMenu", 3000);
    Ok("wait 700");
    Ok("press Canvas/MainMenu/Safe/PlayArcade");
    WaitOpen("Roadmap", 3000);
    Ok("wait 2000");
    Shot("roadmap-after-win");
    const eng::Json ui = Dump("ui");
    bool headerShown = false;
    for (const eng::Json& label : ui["labels"]) {
        headerShown = headerShown || label["text"] == "1 lvl";
    }
    EXPECT_TRUE(headerShown) << ui.dump();
    Ok("quit");
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(20)), 0);
}

TEST_F(ArcadeBinaryTest, ALostLevelOffersOneSecondChanceThenTheFailPanelAndARetry) {
    StoreLevel(1, {0});
    // Blocks far too strong to break before the glass fills.
    const fs::path assets = fs::path(work.Path()) / "assets";
    fs::create_directories(assets / "config");
    std::ifstream in(fs::path(MG_SOURCE_ASSETS) / "config/GameBalanceSettings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::optional<eng::Json> balance = eng::json::Parse(text.str());
    ASSERT_TRUE(balance);
    (*balance)["BaseHealthAmount"] = 1000000.0;
    std::ofstream(assets / "config/GameBalanceSettings.json") << balance->dump();
    setenv("MERGEGLASS_ASSETS", assets.string().c_str(), 1);
    Launch();
    unsetenv("MERGEGLASS_ASSETS");

    Ok("press Canvas/MainMenu/Safe/PlayArcade");
    PlayFromRoadmap(2, "");
    OverflowTheGlass(true);
    Shot("second-chance");
    Ok("press Canvas/SecondChance/Card/WatchAd");  // no ad is ready here: as giving up
    WaitOpen("FailArcade", 5000);
    Ok("wait 600");
    Shot("fail");
    EXPECT_TRUE(Dump("record")["IsUseAttemptArcade"].get<bool>());
    EXPECT_EQ(Dump("record")["CurrentLevel"], 1);

    Ok("press Canvas/FailArcade/Card/Retry");
    WaitLevel(2, 5000);
    WaitOpen("FailArcade", 3000, false);
    const eng::Json field = Dump("field");
    for (const eng::Json& sphere : field["spheres"]) {
        EXPECT_FALSE(sphere["dynamic"].get<bool>())
            << "the retried level starts with an empty glass";
    }
    // The level's one chance is spent: the next loss goes straight to the fail panel.
    OverflowTheGlass(false);
    WaitOpen("FailArcade", 5000);
    EXPECT_FALSE(IsOpen("SecondChance"));
    Ok("press Canvas/FailArcade/Card/Retry");
    WaitLevel(2, 5000);
    Ok("tap 300 700");
    Ok("wait 500");
    Ok("quit");
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(20)), 0);

    // Quit mid-level and back: the same level from its seed, the progress kept.
    Launch();
    EXPECT_EQ(Dump("record")["CurrentLevel"], 1);
    Ok("press Canvas/MainMenu/Safe/PlayArcade");
    PlayFromRoadmap(2, "");
    EXPECT_FALSE(Dump("arcade")["blocks"].empty());
    Ok("quit");
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(20)), 0);
}

TEST_F(ArcadeBinaryTest, BossLevelIsBeaten) {
    StoreLevel(4, {0, 1, 2, 3});
    Launch();
    const int boostersBefore = Boosters(Dump("record"));
    Ok("press Canvas/MainMenu/Safe/PlayArcade");
    PlayFromRoadmap(5, "roadmap-boss");
    const eng::Json arcade = Dump("arcade");
    EXPECT_TRUE(arcade["boss"].get<bool>());
    EXPECT_GT(arcade["boss_hp"].get<int>(), 0);
    Ok("wait 800");
    Shot("boss");
    PlayToWin("boss-hurt");
    Ok("wait 800");
    Shot("boss-defeated");
    WaitOpen("WinArcade", 6000);
    Ok("wait 700");
    Shot("win-boss");
    const eng::Json won = Dump("record");
    EXPECT_EQ(won["CurrentLevel"], 5);
    EXPECT_EQ(Boosters(won), boostersBefore + 4);  // two draws of two
    Ok("quit");
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(20)), 0);
}

}  // namespace
