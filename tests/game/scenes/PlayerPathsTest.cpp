/*
 * Walks the real scenes by pressing buttons by their path and waiting on the virtual clock until
 * the next screen is open. Each test starts from the main menu, which SetUp reaches after taking
 * the daily gift if one appears. The checks compare what is visible, panels and labels, with the
 * state behind it: the running session, a dump of the field and the player's record. The waits
 * between presses matter, because a press that does not land fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/World.h"
#include "merge/FieldDump.h"
#include "persistence/PlayerRecord.h"
#include "merge/SessionsControl.h"
#include "services/AdTargets.h"
#include "shell/panels/BasePanel.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "common/Booster.h"
#include "persistence/SaveData.h"
#include "ui/Text.h"
#include "ui/UiQuery.h"

namespace {

// The ways on from one screen to the next that a player who knows the game takes, through the
// real scenes without a display on the virtual clock.
class PlayerPathsTest : public ::testing::Test, protected eng::testing::GameProcess {
  protected:
    void SetUp() override {
        Options options;
        options.ToursTaken = true;
        StartGame(dataDir.Path(), options);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 12.0));
        // The daily gift of a new day comes first, once the menu has faded in.
        if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 1.5)) {
            Press("Canvas/DailyReward/Card/Take");
            ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 2.0));
            RunSeconds(1.0);
        }
    }
    void TearDown() override { StopGame(); }

    // ASSERT_EQ leaves only this helper when the press fails; the calling test runs on until an
    // assertion of its own stops it.
    void Press(const std::string& path) {
        std::string coveredBy;
        ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
                  eng::ui::UiQuery::PressButton(path, &coveredBy))
            << path << " covered by " << coveredBy;
    }
    // A missing object or label comes back as a text with the path in it, so the comparison fails
    // with a readable message instead of through a null pointer.
    std::string TextAt(const std::string& path) {
        eng::GameObject* object = World().Find(path);
        eng::ui::Text* text = object != nullptr ? object->GetComponent<eng::ui::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<no label at " + path + ">";
    }
    bool Shown(const std::string& path) {
        BasePanel* panel = Panel(path);
        return panel != nullptr && panel->GetGameObject().ActiveSelf();
    }

    // gtest makes a new fixture for each test, so each game starts on its own directory. Members
    // are destroyed before the GameProcess base, so the game has to be stopped in TearDown, while
    // this one still exists.
    eng::testing::TempDir dataDir;
};

TEST_F(PlayerPathsTest, PlayAgainOnTheEndScreenStartsANewEndlessGame) {
    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    Press("Canvas/Field/FieldHud/InputArea");
    RunSeconds(1.5);
    ASSERT_FALSE(FieldDump::Capture()["spheres"].empty());
    // The loss is announced directly instead of by filling the glass, so the end comes at a known
    // moment whatever the field looks like.
    SessionsControl::OnGameOver.Raise(GameType::Default);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/SecondChance"); }, 2.0));
    Press("Canvas/SecondChance/Card/GiveUp");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/EndGame"); }, 4.0));

    Press("Canvas/EndGame/PlayAgain");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 4.0));
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("Canvas/EndGame"));
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    ASSERT_NE(nullptr, SessionsControl::Current);
    EXPECT_TRUE(SessionsControl::Current->IsPlaying());
    const eng::Json field = FieldDump::Capture();
    EXPECT_EQ("Default", field["mode"]);
    EXPECT_EQ(0, field["score"]);
    // A fresh glass: only the waiting sphere, nothing of the lost game.
    for (const eng::Json& sphere : field["spheres"]) {
        EXPECT_FALSE(sphere["dynamic"].get<bool>()) << sphere.dump();
    }
}

TEST_F(PlayerPathsTest, AnAdsPlaceOpensFromTheMenuAndFromAGameByWayOfTheMenu) {
    for (const char* place : {"arcade", "boss", "daily_board", "boosters"}) {
        EXPECT_TRUE(eng::AdTargets::Knows(place)) << place;
    }
    ASSERT_TRUE(eng::AdTargets::Open("daily_board"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    Press("Canvas/RatingScreen/Card/Close");
    ASSERT_TRUE(RunUntil([&] { return !Shown("Canvas/RatingScreen"); }, 2.0));

    ASSERT_TRUE(eng::AdTargets::Open("boosters"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 4.0));
    ASSERT_NE(nullptr, SessionsControl::Current);
    // Makes sure a game is under way, because the next Open has to start from one; its longer
    // limit of 6 seconds leaves time for the detour through the menu.
    EXPECT_TRUE(SessionsControl::Current->IsPlaying());

    // From a game the way leads through the menu, which then opens the place.
    ASSERT_TRUE(eng::AdTargets::Open("arcade"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Roadmap"); }, 6.0));
    EXPECT_FALSE(Shown("Canvas/GamePanel"));
}

TEST_F(PlayerPathsTest, TheOtherGamesPanelLeadsToThePlacesOfThisGame) {
    Press("Canvas/MainMenu/Safe/OurGames");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/OurGames"); }, 2.0));
    // The first entry is the arcade.
    Press("Canvas/OurGames/Card/Game/Get");
    // The same screen that the "arcade" place opens in the test above, here reached by the panel's
    // own button.
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Roadmap"); }, 4.0));
    EXPECT_FALSE(Shown("Canvas/OurGames"));
}

TEST_F(PlayerPathsTest, TheCoinsShowWhereBoostersAreBoughtAndFollowAPurchase) {
    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    const SaveData* record = PlayerRecord::Get();
    ASSERT_NE(nullptr, record);
    PlayerRecord::GrantCoins(220, CoinNotice::Quiet);
    // Copied after the grant, while record stays a pointer to the live data: later record->Coins
    // shows the purchase and coins still holds the balance before it.
    const int coins = record->Coins;
    while (PlayerRecord::BoosterCount(Booster::Destroy, 0) > 0) {
        PlayerRecord::UseBooster(Booster::Destroy);
    }
    RunSeconds(0.2);
    EXPECT_EQ(std::to_string(coins), TextAt("Canvas/GamePanel/Safe/Coins/Amount"));

    // A booster at 0 offers one more for coins: the pop-up shows what the player has.
    Press("Canvas/GamePanel/Safe/Destroy");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/BuyPopup"); }, 2.0));
    EXPECT_EQ(std::to_string(coins), TextAt("Canvas/BuyPopup/Card/Balance/Amount"));
    EXPECT_EQ("You have", TextAt("Canvas/BuyPopup/Card/Balance/Words"));
    Press("Canvas/BuyPopup/Card/Buy");
    RunSeconds(0.2);
    // The price is left open: any drop passes, and the next line then compares the label with the
    // new balance.
    EXPECT_LT(record->Coins, coins);
    EXPECT_EQ(std::to_string(record->Coins), TextAt("Canvas/GamePanel/Safe/Coins/Amount"));
}

}  // namespace
