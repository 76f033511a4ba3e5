/*
 * Drives the program through its buttons and checks what the player would see: one run from boot
 * to the end screen and back to the menu, one through the settings, and one that pauses a running
 * game. The fixture starts the game before each test and stops it after; the tests then alternate
 * between a press and RunUntil, which advances frames until a panel reports open or a time limit
 * passes. Order matters: tutorials are tapped through before the next button is pressed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameLocalization.h"
#include "GameScenes.h"
#include "boot/TimeManager.h"
#include "core/GameObject.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "merge/FieldDump.h"
#include "merge/SessionsControl.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/EndGame.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "ui/CanvasGroup.h"
#include "ui/RawImage.h"
#include "ui/Text.h"
#include "ui/UiQuery.h"

namespace {

// The real scenes on the engine without a display, on the virtual clock, from the bootstrap to
// the end of a game.
class GameScenesTest : public ::testing::Test, protected eng::testing::GameProcess {
  protected:
    // Default options: ToursTaken is not set here, so each test meets the tutorials and has to tap
    // through them.
    void SetUp() override { StartGame(dataDir.Path(), {}); }
    // Runs before the fixture's members are destroyed, so dataDir still exists while the program
    // stops.
    void TearDown() override { StopGame(); }

    // The assertion returns from this helper only: after a failed press the test is marked failed
    // but goes on to its next line.
    void Press(const std::string& path) {
        std::string coveredBy;
        ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
                  eng::ui::UiQuery::PressButton(path, &coveredBy))
            << path << " covered by " << coveredBy;
    }

    // gtest builds a new fixture for each test, so settings or progress written by one do not
    // reach the next through this folder.
    eng::testing::TempDir dataDir;
};

TEST_F(GameScenesTest, BootsIntoTheMenuAndPlaysAGameToTheEndScreen) {
    // The pointer is kept and read again after the scene change, so this object has to outlive the
    // bootstrap scene.
    eng::GameObject* loadingView = World().Find("AppCoreUI/LoadingView");
    ASSERT_NE(nullptr, loadingView);
    EXPECT_TRUE(loadingView->ActiveSelf());

    ASSERT_TRUE(RunUntil([&] { return World().ActiveSceneName() == GameScenes::GAME; }, 6.0));
    runtime->Frame();
    // The bootstrap's view hands over to the loading panel, which is up from the first frame.
    EXPECT_FALSE(loadingView->ActiveSelf());
    EXPECT_NE(nullptr, World().Find("AppCore/AppCoreUI"));
    ASSERT_NE(nullptr, Panel("Canvas/LoadingScreen"));
    EXPECT_TRUE(Panel("Canvas/LoadingScreen")->GetGameObject().ActiveSelf());

    // From the loading screen to the menu one of them always covers the screen whole: the empty
    // glass under them never shows.
    auto shown = [&](const std::string& path) {
        // Gives 0 for a hidden panel, the group's alpha for one that fades, and 1 for a visible
        // panel without a group.
        BasePanel* panel = Panel(path);
        if (!panel->GetGameObject().ActiveInHierarchy()) {
            return 0.0f;
        }
        auto* group = panel->GetComponent<eng::ui::CanvasGroup>();
        return group != nullptr ? group->Alpha() : 1.0f;
    };
    // The loading screen must be opaque first, or the coverage check below would fail during its
    // fade-in.
    ASSERT_TRUE(RunUntil([&] { return shown("Canvas/LoadingScreen") >= 1.0f; }, 2.0));
    ASSERT_TRUE(RunUntil(
        [&] {
            // Checked each time the condition is evaluated, not just at the end. One panel must be
            // opaque by itself: alphas of 1.0 and 0.3 pass, while a cross-fade at 0.5 and 0.5
            // fails. EXPECT is used because ASSERT cannot return from a lambda that yields a bool.
            EXPECT_GE(std::max(shown("Canvas/LoadingScreen"), shown("Canvas/MainMenu")), 0.999f);
            return IsOpen("Canvas/MainMenu") &&
                   !Panel("Canvas/LoadingScreen")->GetGameObject().ActiveSelf();
        },
        8.0));
    EXPECT_EQ("200", World()
                         .Find("Canvas/MainMenu/Safe/Coins/Amount")
                         ->GetComponent<eng::ui::Text>()
                         ->GetText());
    // The leaderboards and the arcade are reachable from the menu.
    EXPECT_TRUE(World().Find("Canvas/MainMenu/Safe/Rating")->ActiveSelf());
    EXPECT_TRUE(World().Find("Canvas/MainMenu/Safe/PlayArcade")->ActiveSelf());
    // A new player's first menu visit starts the menu tutorial.
    EXPECT_TRUE(World().Find("Canvas/Tutorial")->ActiveSelf());
    ASSERT_TRUE(TapThroughTutorial());

    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    EXPECT_FALSE(Panel("Canvas/MainMenu")->GetGameObject().ActiveSelf());
    ASSERT_NE(nullptr, SessionsControl::Current);
    EXPECT_TRUE(SessionsControl::Current->IsPlaying());
    ASSERT_TRUE(TapThroughTutorial());

    // Ends the game by raising its event instead of filling the glass. No sphere has been dropped,
    // which is why the end screen's score is 0.
    SessionsControl::OnGameOver.Raise(GameType::Default);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/SecondChance"); }, 2.0));
    Press("Canvas/SecondChance/Card/WatchAd");  // no ad to show: as giving up
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/EndGame"); }, 4.0));
    EXPECT_FALSE(Panel("Canvas/SecondChance")->GetGameObject().ActiveSelf());
    // The cast is unchecked and relies on the scene keeping an EndGame at this path.
    auto* end = static_cast<EndGame*>(Panel("Canvas/EndGame"));
    EXPECT_EQ("0", end->_score->GetText());
    EXPECT_TRUE(end->_image->HasTexture());

    Press("Canvas/EndGame/Share");
    EXPECT_EQ(1u, sheet.Shared().size());
    // The leaderboards open over the end screen, which stays.
    Press("Canvas/EndGame/Rating");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    EXPECT_TRUE(IsOpen("Canvas/EndGame"));
    Press("Canvas/RatingScreen/Card/Close");
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/RatingScreen")->GetGameObject().ActiveSelf(); }, 2.0));
    Press("Canvas/EndGame/Menu");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 3.0));
    EXPECT_FALSE(Panel("Canvas/EndGame")->GetGameObject().ActiveSelf());
}

TEST_F(GameScenesTest, SettingsOpenOverTheMenuAndCloseAgain) {
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 12.0));
    ASSERT_TRUE(TapThroughTutorial());
    Press("Canvas/MainMenu/Safe/Settings");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Settings"); }, 1.0));
    EXPECT_TRUE(IsOpen("Canvas/MainMenu"));
    Press("Canvas/Settings/Card/Language/Next");
    // One step forward must land on ru, so this depends on the starting language and the order of
    // the list.
    EXPECT_EQ("ru", eng::Services::Localization().CurrentLanguage());
    // The tables keep the language for the next run.
    EXPECT_EQ("ru", eng::SettingsStore::Instance().GetString(GameLocalization::LANGUAGE_SETTING));
    // Gives the labels a frame to take the new language before the caption is read.
    runtime->Frame();
    EXPECT_EQ("ИГРАТЬ", World()
                            .Find("Canvas/MainMenu/Safe/Play/Caption")
                            ->GetComponent<eng::ui::Text>()
                            ->GetText());
    Press("Canvas/Settings/Card/Close");
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/Settings")->GetGameObject().ActiveSelf(); }, 1.0));
}

TEST_F(GameScenesTest, TheSettingsOverARunningGameHoldTheFieldStillUntilTheyClose) {
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 12.0));
    ASSERT_TRUE(TapThroughTutorial());
    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    ASSERT_TRUE(TapThroughTutorial());
    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/Field/FieldHud/InputArea"));
    RunSeconds(0.1);  // the sphere is falling
    Press("Canvas/GamePanel/Safe/Settings");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Settings"); }, 1.0));
    // Taken only once the panel is open, since the sphere may still move until then. Comparing the
    // whole dump as text catches a change in any value it holds.
    const std::string field = FieldDump::Capture().dump();
    const float clock = TimeManager::Instance->CurrentTime;
    // Frames go on for a second of virtual time, yet the game's own clock must not advance at all,
    // hence the exact comparison.
    RunSeconds(1.0);
    EXPECT_EQ(field, FieldDump::Capture().dump());
    EXPECT_EQ(clock, TimeManager::Instance->CurrentTime);

    Press("Canvas/Settings/Card/Close");
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/Settings")->GetGameObject().ActiveSelf(); }, 1.0));
    RunSeconds(0.5);
    // Shows that the stillness came from the settings: a sphere already at rest would have passed
    // the equality check too.
    EXPECT_NE(field, FieldDump::Capture().dump());
    EXPECT_GT(TimeManager::Instance->CurrentTime, clock);
}

}  // namespace
