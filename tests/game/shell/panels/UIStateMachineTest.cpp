/*
 * Tests the switcher that keeps one panel current and changes it when a request is raised on the
 * static OnOpenPanel event. A normal request fades the current panel out and then the wanted one
 * in; an additional request opens its panel on top and makes it current. Boot must come first,
 * because it starts the listening and opens the loading panel. The tests read the outcome from the
 * panels, CurrentPanel and the log lines, whose exact spelling they depend on.
 */
#include <gtest/gtest.h>

#include "game/shell/ShellFixture.h"
#include "shell/panels/UIStateMachine.h"
#include "ui/CanvasGroup.h"

namespace {

class UIStateMachineTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        loading = &MakePanel<BasePanel>("Loading", UIState::Loading);
        menu = &MakePanel<BasePanel>("Menu", UIState::Menu);
        game = &MakePanel<BasePanel>("Game", UIState::Game);
        end = &MakePanel<BasePanel>("End", UIState::End);
        rating = &MakePanel<BasePanel>("Rating", UIState::Raiting);
        switcher = eng::GameObject::Create("Switcher")->AddComponent<UIStateMachine>();
        switcher->_panels = {loading, menu, game, end, rating};
    }

    void TearDown() override {
        // Drops the switcher's handler from the static event, so the next test's requests do not
        // reach this one.
        UIStateMachine::OnOpenPanel.Clear();
        ShellFixture::TearDown();
    }

    void Request(UIState state, bool isAdditional = false) {
        UIStateMachine::OnOpenPanel.Raise(state, isAdditional);
    }

    // Boots the switcher (its Loading panel opens) and then makes `state` current.
    void BootInto(UIState state) {
        // The first wait covers one fade, the loading panel coming in. The second covers two,
        // loading going out and the new panel coming in, at half a second each. The log is cleared
        // last, so a test counts only its own lines.
        switcher->Boot().Forget();
        RunSeconds(0.6);
        Request(state);
        RunSeconds(1.1);
        log.Clear();
    }

    BasePanel* loading = nullptr;
    BasePanel* menu = nullptr;
    BasePanel* game = nullptr;
    BasePanel* end = nullptr;
    BasePanel* rating = nullptr;
    UIStateMachine* switcher = nullptr;
};

TEST_F(UIStateMachineTest, RequestsBeforeBootAreLostAndTheFirstAfterBootOpensLoading) {
    // Nobody listens before Boot, and the request is not kept for later: the menu stays hidden
    // even as time passes.
    Request(UIState::Menu);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(*menu));
    EXPECT_EQ(0u, log.Count("Try open Menu"));

    switcher->Boot().Forget();
    Step();
    EXPECT_TRUE(Shown(*loading));
    EXPECT_EQ(loading, switcher->CurrentPanel);
    EXPECT_EQ(1u, log.Count("Try open Loading"));
    EXPECT_EQ(1u, log.Count("Is bizy False"));
    EXPECT_EQ(1u, log.Count("Open Loading"));
    // The panel is current and visible from its first frame, but counts as open only when the fade
    // has finished.
    EXPECT_FALSE(loading->IsOpen);
    RunSeconds(0.55);
    EXPECT_TRUE(loading->IsOpen);
    EXPECT_FLOAT_EQ(1.0f, loading->CanvasGroup->Alpha());
}

TEST_F(UIStateMachineTest, SecondRequestOfTheSameFrameIsDropped) {
    BootInto(UIState::Menu);
    Request(UIState::Game);
    Request(UIState::End);
    // The second request comes while the menu is still closing. It is logged and thrown away, not
    // queued, so the end panel never appears.
    EXPECT_EQ(1u, log.Count("Is bizy True"));
    RunSeconds(1.1);
    EXPECT_FALSE(Shown(*menu));
    EXPECT_TRUE(game->IsOpen);
    EXPECT_FALSE(Shown(*end));
    EXPECT_EQ(game, switcher->CurrentPanel);
    EXPECT_FALSE(switcher->IsBusy());
}

TEST_F(UIStateMachineTest, RequestDuringFadeInClosesThePanelStillFadingIn) {
    BootInto(UIState::Menu);
    Request(UIState::Game);
    RunSeconds(0.75);  // menu faded out, game half way in
    ASSERT_TRUE(Shown(*game));
    ASSERT_FALSE(game->IsOpen);
    Request(UIState::End);
    // The switcher is busy while the old panel closes, but no longer during the new one's fade-in,
    // so this request is accepted.
    EXPECT_EQ(0u, log.Count("Is bizy True"));
    RunSeconds(1.2);
    EXPECT_FALSE(Shown(*game));
    EXPECT_FALSE(game->IsOpen);
    EXPECT_TRUE(end->IsOpen);
    EXPECT_EQ(end, switcher->CurrentPanel);
}

TEST_F(UIStateMachineTest, AdditionalPanelOpensOverTheCurrentOneAndClosesAlone) {
    BootInto(UIState::End);
    Request(UIState::Raiting, true);
    RunSeconds(0.6);
    // The end panel remains open underneath, although it is no longer the current one.
    EXPECT_TRUE(end->IsOpen);
    EXPECT_TRUE(rating->IsOpen);
    EXPECT_EQ(rating, switcher->CurrentPanel);

    // Only the current panel, the rating, is closed by this request. The end panel stays open with
    // the menu and has to be closed by other means.
    Request(UIState::Menu);
    RunSeconds(1.1);
    EXPECT_FALSE(Shown(*rating));
    EXPECT_TRUE(end->IsOpen);
    EXPECT_TRUE(menu->IsOpen);
}

TEST_F(UIStateMachineTest, PanelAlreadyActiveOpensWithoutFadeOrLogLine) {
    BootInto(UIState::Menu);
    game->GetGameObject().SetActive(true);  // opened directly by its owner, mid-fade
    game->CanvasGroup->SetAlpha(0.3f);
    Request(UIState::Game);
    RunSeconds(1.1);
    EXPECT_EQ(game, switcher->CurrentPanel);
    EXPECT_EQ(0u, log.Count("Open Game"));
    // The alpha stays at 0.3 and IsOpen stays false: the switcher takes the panel as current but
    // leaves its fade to whoever started it.
    EXPECT_FLOAT_EQ(0.3f, game->CanvasGroup->Alpha());
    EXPECT_FALSE(game->IsOpen);
}

TEST_F(UIStateMachineTest, StateWithoutPanelClosesTheCurrentAndLeavesNoneCurrent) {
    BootInto(UIState::Menu);
    Request(UIState::Roadmap);
    RunSeconds(1.1);
    EXPECT_FALSE(Shown(*menu));
    EXPECT_EQ(nullptr, switcher->CurrentPanel);
    // If the switcher stayed busy after finding no panel, it would drop every later request.
    EXPECT_FALSE(switcher->IsBusy());
    Request(UIState::Game);
    // One fade is enough here, as there is no current panel to fade out first.
    RunSeconds(0.6);
    EXPECT_TRUE(game->IsOpen);
}

}  // namespace
