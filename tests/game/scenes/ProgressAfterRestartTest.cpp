#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GameLife.h"
#include "core/Log.h"
#include "merge/ScoreListner.h"
#include "menus/SettingsPanel.h"
#include "shell/panels/RewardBeforeEnd.h"

namespace {

using scenes_testing::GameLife;

class ProgressAfterRestartTest : public GameLife {
  protected:
    static std::vector<int> Ranks(const eng::Json& spheres) {
        std::vector<int> ranks;
        for (const eng::Json& sphere : spheres) {
            ranks.push_back(sphere.contains("Rank") ? sphere["Rank"].get<int>()
                                                    : sphere["rank"].get<int>());
        }
        std::sort(ranks.begin(), ranks.end());
        return ranks;
    }

    // The saved field on disk, as ranks; empty when none is saved.
    std::vector<int> SavedRanks() {
        std::optional<std::string> text = StoredOnDisk("runtime");
        return text ? Ranks(eng::Json::parse(*text)) : std::vector<int>{};
    }

    SettingsPanel& Settings() {
        return *World().Find("Canvas/Settings")->GetComponent<SettingsPanel>();
    }
};

// Signed in to the local game services, the cloud holds a copy uploaded earlier with the same
// level and record: what the device saved since must survive the restart.
TEST_F(ProgressAfterRestartTest, CoinsAndSettingsSavedSinceTheLastUploadSurviveARestart) {
    Start();
    ASSERT_TRUE(eng::Services::GameServices().IsSignedIn());
    LocalSave::Running()->ForceSave(true);  // the upload, as at the end of a game
    RunSeconds(0.5);
    const int coins = Record().Coins;
    Record().Coins += 35;  // a merge saves locally only
    LocalSave::Running()->ForceSave(false);
    Settings().SetSound(0.9f);
    Settings().SetVibroState(false);
    RunSeconds(1.5);  // handed to the writer within a second
    AwaitWriter();
    Kill();

    Start();
    EXPECT_EQ(coins + 35, Record().Coins);
    EXPECT_FLOAT_EQ(0.9f, Record().SoundVolume);
    EXPECT_FALSE(Record().IsVibro);
}

TEST_F(ProgressAfterRestartTest, AGameKilledAtTheSecondChanceComesBackWithItsOffer) {
    Start();
    Play();
    ASSERT_TRUE(FillTheGlass());
    const std::vector<int> field = Ranks(SpheresInPlay());
    const int score = Session()->_scoresHolder->Score();
    ASSERT_GT(score, 0);
    RunSeconds(1.5);  // the offer waits for the player
    AwaitWriter();    // a kill comes later in real time than the save's write
    EXPECT_EQ(field, SavedRanks());
    Kill();

    Start();
    Play();
    EXPECT_EQ(field, Ranks(SpheresInPlay()));
    EXPECT_EQ(score, Session()->_scoresHolder->Score());
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/SecondChance"); }, 2.0));
    // Giving up now ends the game for real: counted, and the glass is empty next time.
    ASSERT_TRUE(Press("Canvas/SecondChance/Card/GiveUp"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/EndGame"); }, 4.0));
    EXPECT_EQ(1, Record().FailCount);
    EXPECT_GE(Record().Record, score);  // the restored pile may still merge
    Quit();
    Start();
    Play();
    EXPECT_TRUE(SpheresInPlay().empty());
}

TEST_F(ProgressAfterRestartTest, AnOpenOfferWritesTheFieldOnce) {
    Start();
    Play();
    ASSERT_TRUE(FillTheGlass());
    eng::SettingsStore::Instance().AwaitComposed();  // the lines of the saves made so far
    eng::LogCapture log;
    RunSeconds(2.0);  // a sphere rests in the fail zone all along
    eng::SettingsStore::Instance().AwaitComposed();
    EXPECT_TRUE(IsOpen("Canvas/SecondChance"));
    EXPECT_EQ(0u, log.CountContaining("Saved List`1 data"));
    EXPECT_EQ(0u, log.Count("End Game default"));
}

enum class Leaving { FocusLossThenKill, Quit };

class MergesAfterTheLastSaveTest : public ProgressAfterRestartTest,
                                   public ::testing::WithParamInterface<Leaving> {};

// Points of merges in a settling pile come after the save of the last placement.
TEST_P(MergesAfterTheLastSaveTest, AreKeptWhenTheAppIsLeft) {
    Start();
    Play();
    for (float x : {300.0f, 780.0f, 540.0f}) {
        Drop(x);
        RunSeconds(0.5);
    }
    RunSeconds(1.5);
    AwaitWriter();  // the last placement's save is on disk
    ScoreListner::OnAddPoints.Raise(40);
    const int score = Session()->_scoresHolder->Score();
    const std::vector<int> field = Ranks(SpheresInPlay());
    if (GetParam() == Leaving::FocusLossThenKill) {
        driver->Execute("focus off");
        AwaitWriter();
        Kill();
    } else {
        Quit();
    }

    Start();
    Play();
    EXPECT_EQ(score, Session()->_scoresHolder->Score());
    EXPECT_EQ(field, Ranks(SpheresInPlay()));
}

INSTANTIATE_TEST_SUITE_P(Leaving, MergesAfterTheLastSaveTest,
                         ::testing::Values(Leaving::FocusLossThenKill, Leaving::Quit));

TEST_F(ProgressAfterRestartTest, TheFieldThinnedByTheSecondChanceIsWhatComesBack) {
    Start();
    Play();
    ASSERT_TRUE(FillTheGlass());
    const std::size_t full = SpheresInPlay().size();
    auto* offer = static_cast<RewardBeforeEnd*>(Panel("Canvas/SecondChance"));
    offer->OnChoice(true);  // the ad was watched to the end
    ASSERT_TRUE(RunUntil([&] { return !Session()->IsWaitState; }, 10.0));
    const std::vector<int> thinned = Ranks(SpheresInPlay());
    ASSERT_LT(thinned.size(), full);
    EXPECT_EQ(thinned,
              Ranks(eng::Json::parse(eng::SettingsStore::Instance().GetString("runtime"))));
    RunSeconds(1.2);
    AwaitWriter();
    Kill();

    Start();
    Play();
    EXPECT_EQ(thinned, Ranks(SpheresInPlay()));
}

// The player's progress as it can be compared: every part only grows while the game is played
// (the harness moves the sound volume up only), so a restart showing less lost something.
struct Progress {
    int Coins = 0;
    int Record = 0;
    int FailCount = 0;
    float SoundVolume = 0.0f;
};

Progress ProgressOf(const SaveData& data) {
    return {data.Coins, data.Record, data.FailCount, data.SoundVolume};
}

TEST_F(ProgressAfterRestartTest, AHundredRandomKillsNeverLoseWhatWasSaved) {
    std::mt19937 plan(2024);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(plan) < percent;
    };
    float volume = 0.1f;
    for (int life = 0; life < 100; ++life) {
        const std::optional<std::string> savedRecord = StoredOnDisk("LocalData");
        const std::vector<int> savedField = SavedRanks();
        const std::optional<std::string> savedScore = StoredOnDisk("ScoreRuntime");
        const bool offerWasOpen = StoredValueOnDisk(BaseSession::OFFER_OPEN_KEY).has_value();
        Start(static_cast<unsigned>(life + 1));
        if (savedRecord) {
            SaveData saved;
            std::string error;
            ASSERT_TRUE(SaveData::FromJson(eng::Json::parse(*savedRecord), saved, error));
            const Progress before = ProgressOf(saved);
            const Progress after = ProgressOf(Record());
            EXPECT_GE(after.Coins, before.Coins) << "life " << life;
            EXPECT_GE(after.Record, before.Record) << "life " << life;
            EXPECT_GE(after.FailCount, before.FailCount) << "life " << life;
            EXPECT_GE(after.SoundVolume, before.SoundVolume) << "life " << life;
            volume = std::max(volume, after.SoundVolume);
        }
        Play();
        EXPECT_EQ(savedField, Ranks(SpheresInPlay())) << "life " << life;
        if (!savedField.empty() && savedScore) {
            EXPECT_EQ(std::stoi(*savedScore), Session()->_scoresHolder->Score()) << "life " << life;
        }
        // A game killed while its second chance was offered (and that flag was on disk) comes
        // back with the offer.
        if (offerWasOpen && !savedField.empty()) {
            EXPECT_TRUE(RunUntil([&] { return IsOpen("Canvas/SecondChance"); }, 2.0))
                << "life " << life;
        }
        const int frames = std::uniform_int_distribution<int>(20, 900)(plan);
        for (int frame = 0; frame < frames; ++frame) {
            if (IsOpen("Canvas/SecondChance") && chance(3)) {
                Press(chance(50) ? "Canvas/SecondChance/Card/GiveUp"
                                 : "Canvas/SecondChance/Card/WatchAd");
            } else if (IsOpen("Canvas/EndGame") && chance(5)) {
                Press("Canvas/EndGame/Menu");
            } else if (IsOpen("Canvas/MainMenu") && !IsOpen("Canvas/GamePanel") && chance(5)) {
                Press("Canvas/MainMenu/Safe/Play");
            } else if (IsOpen("Canvas/GamePanel") && chance(8)) {
                Drop(std::uniform_real_distribution<float>(200.0f, 880.0f)(plan));
            } else if (chance(1)) {
                volume = std::min(1.0f, volume + 0.005f);
                Settings().SetSound(volume);
            } else if (chance(1)) {
                driver->Execute("focus off");
                driver->Execute("focus on");
            }
            runtime->Frame();
        }
        Kill();
    }
}

}  // namespace
