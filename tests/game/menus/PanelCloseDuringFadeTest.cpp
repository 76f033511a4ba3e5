/*
 * Checks that closing a panel during its fade-in really closes it, first for single panels and
 * then through the switcher. The first test builds fresh panels from a table of factories and
 * closes them at several moments of the fade, then opens and closes them once more. The second
 * plays the full path from loading to end screen to menu with a button press half way through the
 * fade. Both finish in ExpectClosed, which wants the panel hidden and neither open nor opening.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shell/ShellFixture.h"
#include "menus/GamePanel.h"
#include "menus/MainMenu.h"
#include "menus/OurGamesScreen.h"
#include "menus/SettingsPanel.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/RateUsScreen.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/panels/UIStateMachine.h"
#include "ui/CanvasGroup.h"

namespace {

// A close that arrives while a panel still fades in must close it; before, the end screen stayed
// over the menu and took every tap.
class PanelCloseDuringFadeTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeRecord().FailCount = 5;  // the end screen would also offer the rate-us panel
    }
    // The event is static, so subscribers are cleared here before the objects behind them go away
    // with the fixture.
    void TearDown() override {
        UIStateMachine::OnOpenPanel.Clear();
        ShellFixture::TearDown();
    }

    // The three checks differ: a panel in mid-fade is shown and opening but not yet open, so
    // IsOpen alone would also be false for a panel stuck on screen.
    void ExpectClosed(const BasePanel& panel) {
        EXPECT_FALSE(Shown(panel));
        EXPECT_FALSE(panel.IsOpen);
        EXPECT_FALSE(panel.IsOpening());
    }
};

TEST_F(PanelCloseDuringFadeTest, EveryPlayerClosablePanelClosesWhenAskedDuringItsFadeIn) {
    struct Case {
        const char* Name;
        std::function<BasePanel&()> Make;
    };
    // Factories rather than instances, because each delay needs a panel with no history. The
    // std::ref matters: a lambda's deduced return type drops references, so the panel itself would
    // be returned by value.
    const std::vector<Case> cases = {
        {"end screen", [] { return std::ref(MakePanel<EndGame>("End", UIState::End)); }},
        {"settings",
         [] { return std::ref(MakePanel<SettingsPanel>("Settings", UIState::Setting)); }},
        {"rate us", [] { return std::ref(MakePanel<RateUsScreen>("RateUs", UIState::RateUs)); }},
        {"other games",
         [] { return std::ref(MakePanel<OurGamesScreen>("OurGames", UIState::OurGames)); }},
        {"second chance",
         [] { return std::ref(MakePanel<RewardBeforeEnd>("Reward", UIState::End)); }},
        {"game panel", [] { return std::ref(MakePanel<GamePanel>("Game", UIState::Game)); }},
        {"main menu", [] { return std::ref(MakePanel<MainMenu>("Menu", UIState::Menu)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All three delays lie inside the half-second fade: right after Open, part way, and just
        // before the end. The two asserts below confirm that the panel is visible but not yet open
        // when Close arrives.
        for (double closeAfter : {0.0, 0.2, 0.45}) {
            SCOPED_TRACE(closeAfter);
            BasePanel& panel = c.Make();
            panel.Open().Forget();
            RunSeconds(closeAfter);
            ASSERT_TRUE(Shown(panel));
            ASSERT_FALSE(panel.IsOpen);
            panel.Close().Forget();
            RunSeconds(1.5);
            ExpectClosed(panel);
            EXPECT_FLOAT_EQ(0.0f, panel.CanvasGroup->Alpha());
            // It opens again normally afterwards.
            panel.Open().Forget();
            RunSeconds(0.6);
            EXPECT_TRUE(panel.IsOpen);
            panel.Close().Forget();
            RunSeconds(0.6);
            ExpectClosed(panel);
        }
    }
}

TEST_F(PanelCloseDuringFadeTest, MenuPressedDuringTheEndScreensFadeInReachesTheMenu) {
    EndGame& end = MakePanel<EndGame>("End", UIState::End);
    end._retry = MakeButton("Retry", end);
    RateUsScreen& rateUs = MakePanel<RateUsScreen>("RateUs", UIState::RateUs);
    end.rateUsScreen = &rateUs;
    BasePanel& loading = MakePanel<BasePanel>("Loading", UIState::Loading);
    BasePanel& menu = MakePanel<BasePanel>("Menu", UIState::Menu);
    auto* switcher = eng::GameObject::Create("Switcher")->AddComponent<UIStateMachine>();
    // The rate-us panel is left out of the switcher's list; the end screen reaches it through its
    // own pointer.
    switcher->_panels = {&loading, &menu, &end};
    switcher->Boot().Forget();
    RunSeconds(0.6);

    UIStateMachine::OnOpenPanel.Raise(UIState::End, false);
    RunSeconds(0.5 + 0.25);  // loading faded out, the end screen half way in
    ASSERT_TRUE(Shown(end));
    ASSERT_FALSE(end.IsOpen);
    ASSERT_TRUE(end._retry->Press());
    RunSeconds(1.5);

    ExpectClosed(end);
    ExpectClosed(rateUs);  // the rate-us rule belongs to an end screen that opened
    EXPECT_TRUE(menu.IsOpen);
    // The switcher must also agree on the current panel, not just have the menu visible.
    EXPECT_EQ(&menu, switcher->CurrentPanel);
}

}  // namespace
