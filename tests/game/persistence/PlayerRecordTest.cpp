/*
 * Checks the operations through which the running save record is changed: each must alter the
 * record and write it to the settings store at once. A table pairs each call with a test of the
 * stored JSON, and it is run once on a restored record and once with no record at all. The other
 * tests follow the coin and level events, the second chance of each mode, and tutorials, which are
 * written only when they end. Restore has to come before any operation that is meant to take
 * effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "PersistenceFixture.h"
#include "common/MessageEvents.h"
#include "core/Json.h"
#include "persistence/OrderedIntMap.h"
#include "persistence/PlayerRecord.h"

namespace {

using persistence_testing::PersistenceFixture;

class PlayerRecordTest : public PersistenceFixture {
  protected:
    // The cloud is made to fail, so the record comes from the device, or is new when the device
    // has none.
    void Restore() {
        cloud->Fails = true;
        BootAndRestore();
        // Needed when a test restores more than once: restored is then already above zero,
        // BootAndRestore runs no frames, and these 0.6 seconds alone cover the half-second wait
        // after a cloud failure.
        RunSeconds(0.6);
        Store().AwaitComposed();
    }
    // The record as the store holds it now.
    eng::Json Stored() {
        Store().AwaitComposed();
        return eng::json::Parse(Store().GetString("LocalData")).value_or(eng::Json());
    }
    // Get returns null while there is no record, so this may be called only after Restore.
    const SaveData& Record() { return *PlayerRecord::Get(); }
};

// Stored looks at the JSON read back from the store, so a change made only in memory does not
// pass.
struct Operation {
    const char* Name;
    std::function<void()> Run;
    // What the stored record must say afterwards.
    std::function<bool(const eng::Json&)> Stored;
};

// Far from the year 1 date of a new record, so TookDailyReward leaves a date that differs from the
// default.
const eng::DateTime WHEN = eng::DateTime::FromParts(2027, 1, 4, 12);

// Each operation changes the record as its name says and writes it at once.
const Operation OPERATIONS[] = {
    {"GrantCoins", [] { PlayerRecord::GrantCoins(50, CoinNotice::Popup); },
     [](const eng::Json& j) { return j["Coins"] == 250; }},
    {"GrantMergeCoins", [] { PlayerRecord::GrantMergeCoins(7); },
     [](const eng::Json& j) { return j["Coins"] == 207; }},
    {"GrantBooster", [] { PlayerRecord::GrantBooster(Booster::Reroll, 2, false); },
     [](const eng::Json& j) { return j["BoostersData"]["Reroll"] == 2; }},
    {"BuyBooster", [] { PlayerRecord::BuyBooster(Booster::Slime, 150); },
     [](const eng::Json& j) { return j["Coins"] == 50 && j["BoostersData"]["Slime"] == 1; }},
    {"WatchedDailyCoinsAd", [] { PlayerRecord::WatchedDailyCoinsAd(50, WHEN, 2); },
     [](const eng::Json& j) { return j["Coins"] == 250 && j["interactNumDaily"] == 2; }},
    {"TookDailyReward", [] { PlayerRecord::TookDailyReward(WHEN); },
     [](const eng::Json& j) { return j["DailyRewardDate"] != "0001-01-01T00:00:00"; }},
    {"RecordScore", [] { PlayerRecord::RecordScore(900, WHEN); },
     [](const eng::Json& j) { return j["Record"] == 900 && j["DailyRecord"] == 900; }},
    {"LostEndlessGame", [] { PlayerRecord::LostEndlessGame(); },
     [](const eng::Json& j) { return j["FailCount"] == 1 && j["IsUseAttempt"] == false; }},
    {"CompleteLevel",
     [] {
         PlayerRecord::CompleteLevel(60, {{Booster::Destroy, 1}});
     },
     [](const eng::Json& j) {
         // Level 0 is the one completed, so 0 is listed and CurrentLevel moves on to 1. The 60
         // coins join the 200 of a new record.
         return j["CurrentLevel"] == 1 && j["CompletedLevels"] == eng::Json::array({0}) &&
                j["Coins"] == 260 && j["BoostersData"]["Destroy"] == 1;
     }},
    {"TakeSecondChance", [] { PlayerRecord::TakeSecondChance(GameType::Arcade); },
     [](const eng::Json& j) {
         // Both flags are checked, because taking the arcade chance must leave the default mode's
         // alone.
         return j["IsUseAttemptArcade"] == true && j["IsUseAttempt"] == false;
     }},
    {"SetMusicVolume", [] { PlayerRecord::SetMusicVolume(0.25f); },
     [](const eng::Json& j) { return j["MusicVolume"] == 0.25; }},
    {"SetVibration", [] { PlayerRecord::SetVibration(false); },
     [](const eng::Json& j) { return j["IsVibro"] == false; }},
    {"SetLanguage", [] { PlayerRecord::SetLanguage("kk"); },
     [](const eng::Json& j) { return j["Language"] == "kk"; }},
    {"Rated", [] { PlayerRecord::Rated(); },
     [](const eng::Json& j) { return j["IsRated"] == true; }},
};

TEST_F(PlayerRecordTest, EachOperationChangesTheRecordAndWritesItAtOnce) {
    for (const Operation& op : OPERATIONS) {
        SCOPED_TRACE(op.Name);
        // Each operation starts from a new record with 200 coins, which the expected sums rely on:
        // 200 + 50 = 250 for GrantCoins, 200 - 150 = 50 for BuyBooster. It is saved first, without
        // an upload, so that Restore reads it back instead of the previous operation's result.
        save->saveData = SaveData{};
        save->ForceSave(false);
        Restore();
        op.Run();
        const eng::Json stored = Stored();
        EXPECT_TRUE(op.Stored(stored)) << stored.dump();
        EXPECT_EQ(stored, save->saveData->ToJson()) << "the store holds the record as it stands";
    }
}

// Restore is left out on purpose, so every operation runs with no record and must do nothing.
TEST_F(PlayerRecordTest, WithoutARecordNothingIsWrittenOrAnswered) {
    for (const Operation& op : OPERATIONS) {
        SCOPED_TRACE(op.Name);
        op.Run();
    }
    EXPECT_EQ(PlayerRecord::Get(), nullptr);
    EXPECT_FALSE(Store().HasKey("LocalData"));
    // A price of 0 needs no coins, so the refusal can only come from the missing record.
    EXPECT_FALSE(PlayerRecord::BuyBooster(Booster::Slime, 0));
    EXPECT_TRUE(PlayerRecord::SecondChanceTaken(GameType::Default)) << "no chance to keep track of";
    EXPECT_EQ(PlayerRecord::CurrentLevel(), 0);
}

TEST_F(PlayerRecordTest, GrantsAreAnnouncedAsTheyAskAndEveryCoinChangeIsTold) {
    Restore();
    std::vector<int> popups;
    std::vector<int> balances;
    auto popup = MessageEvents::OnGetMoney.Subscribe([&](int coins) { popups.push_back(coins); });
    auto balance =
        PlayerRecord::OnCoinsChanged.Subscribe([&](int coins) { balances.push_back(coins); });
    PlayerRecord::GrantCoins(50, CoinNotice::Popup);
    PlayerRecord::GrantCoins(30, CoinNotice::Quiet);
    PlayerRecord::GrantMergeCoins(5);
    PlayerRecord::CompleteLevel(60, {});
    EXPECT_TRUE(PlayerRecord::BuyBooster(Booster::Upgrade, 100));
    EXPECT_FALSE(PlayerRecord::BuyBooster(Booster::Upgrade, 1'000'000))
        << "the coins do not cover it";
    MessageEvents::OnGetMoney.Unsubscribe(popup);
    PlayerRecord::OnCoinsChanged.Unsubscribe(balance);
    // Only the grant marked Popup raises the message; the quiet grant, the merge coins and the
    // level reward do not.
    EXPECT_EQ(popups, (std::vector<int>{50}));
    // From 200: +50, +30, +5, +60 and -100 give 250, 280, 285, 345 and 245. The refused purchase
    // adds no entry, as no coins changed.
    EXPECT_EQ(balances, (std::vector<int>{250, 280, 285, 345, 245}));
    EXPECT_EQ(Record().Coins, 245);
}

TEST_F(PlayerRecordTest, ALevelIsListedOnceAndRenewsOnlyItsModesSecondChance) {
    Restore();
    PlayerRecord::TakeSecondChance(GameType::Default);
    PlayerRecord::TakeSecondChance(GameType::Arcade);
    std::vector<int> completed;
    auto id =
        PlayerRecord::OnLevelCompleted.Subscribe([&](int level) { completed.push_back(level); });
    PlayerRecord::CompleteLevel(0, {});
    // Set directly in memory, so that the next CompleteLevel finishes level 0 a second time. The
    // list must still hold one 0, while listeners are told of both completions.
    save->saveData->CurrentLevel = 0;  // the first level played again
    PlayerRecord::CompleteLevel(0, {});
    PlayerRecord::OnLevelCompleted.Unsubscribe(id);
    EXPECT_EQ(Record().CompletedLevels, (std::vector<int>{0}));
    EXPECT_EQ(Record().CurrentLevel, 1);
    EXPECT_EQ(completed, (std::vector<int>{0, 0}));
    EXPECT_FALSE(PlayerRecord::SecondChanceTaken(GameType::Arcade));
    EXPECT_TRUE(PlayerRecord::SecondChanceTaken(GameType::Default));
}

TEST_F(PlayerRecordTest, ATutorialBegunIsDoneOnceAndWrittenWhenItEnds) {
    Restore();
    // The first call marks the tutorial as done in memory and answers true; a repeat answers
    // false, so it is not begun twice.
    EXPECT_TRUE(PlayerRecord::BeginTutorial(TutorialKind::Arcade));
    EXPECT_FALSE(PlayerRecord::BeginTutorial(TutorialKind::Arcade));
    EXPECT_TRUE(PlayerRecord::TutorialCompleted(TutorialKind::Arcade));
    EXPECT_FALSE(PlayerRecord::TutorialCompleted(TutorialKind::Boss));
    EXPECT_EQ(Stored()["ArcadeTutorCompleted"], false) << "not written until it ends";
    // Takes no kind: it writes the record, which already carries the mark set by BeginTutorial.
    PlayerRecord::FinishTutorial();
    EXPECT_EQ(Stored()["ArcadeTutorCompleted"], true);
}

}  // namespace
