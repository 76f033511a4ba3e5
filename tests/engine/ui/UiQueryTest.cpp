/*
 * Checks both sides of UiQuery on small canvases built for each test. One test lists the buttons
 * and labels on screen with their path, text, state and centre; the other presses a button by the
 * same kind of path and compares the result codes. The queries read the live objects, so a change
 * to a button shows in the next call.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

class UiQueryTest : public UiFixture {};

TEST_F(UiQueryTest, ListsLiveButtonsAndLabelsWithReferencePositions) {
    Canvas& canvas = MakeCanvas();
    RectTransform& menu = MakeRect("MainMenu", canvas, At({540, 960}, {1080, 1920}));
    menu.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto& play = Make<Image>("Play", menu, At({540, 1500}, {400, 160}));
    play.GetGameObject().AddComponent<Button>();
    Make<Text>("Caption", play).SetText("PLAY");
    auto& rate = Make<Image>("Rate", menu, At({200, 300}, {100, 100}));
    rate.GetGameObject().AddComponent<Button>()->SetInteractable(false);
    // Hidden shares Rate's position and differs only in being inactive, so that alone must keep it
    // out of the list.
    auto& hidden = Make<Image>("Hidden", menu, At({200, 300}, {100, 100}));
    hidden.GetGameObject().AddComponent<Button>();
    hidden.GetGameObject().SetActive(false);
    Make<Text>("Coins", menu, At({900, 100}, {200, 60})).SetText("120");
    // A text with no content is not listed either: of Caption, Coins and this one, two labels
    // remain.
    Make<Text>("Empty", menu, At({900, 200}, {200, 60}));

    auto buttons = UiQuery::ActiveButtons();
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ("Canvas/MainMenu/Play", buttons[0].Path);
    EXPECT_EQ("PLAY", buttons[0].Label);
    EXPECT_TRUE(buttons[0].Interactable);
    EXPECT_EQ((Vector2{540, 1500}), buttons[0].Center);
    EXPECT_EQ("Canvas/MainMenu/Rate", buttons[1].Path);
    EXPECT_EQ("", buttons[1].Label);
    EXPECT_FALSE(buttons[1].Interactable);
    EXPECT_EQ((Vector2{200, 300}), buttons[1].Center);

    auto labels = UiQuery::ActiveLabels();
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ("Canvas/MainMenu/Play/Caption", labels[0].Path);
    EXPECT_EQ("120", labels[1].Text);
    // Coins sets no alpha itself; the 0.5 comes down from the CanvasGroup on MainMenu.
    EXPECT_EQ(0.5f, labels[1].Alpha);
}

TEST_F(UiQueryTest, PressingByPathReportsWhatHappened) {
    Canvas& canvas = MakeCanvas();
    auto& play = Make<Image>("Play", canvas);
    auto* button = play.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    Make<Image>("Logo", canvas);

    using R = UiQuery::PressResult;
    EXPECT_EQ(R::Pressed, UiQuery::PressButton("Canvas/Play"));
    // Logo exists but carries no Button, so it gives the same result as a path that leads nowhere.
    EXPECT_EQ(R::NotFound, UiQuery::PressButton("Canvas/Logo"));
    EXPECT_EQ(R::NotFound, UiQuery::PressButton("Canvas/Missing"));
    button->SetInteractable(false);
    EXPECT_EQ(R::NotInteractable, UiQuery::PressButton("Canvas/Play"));
    // The button is still not interactable at this point, so the result also shows that Inactive
    // is reported ahead of NotInteractable.
    play.GetGameObject().SetActive(false);
    EXPECT_EQ(R::Inactive, UiQuery::PressButton("Canvas/Play"));
    EXPECT_EQ(1, clicks);
}

}  // namespace
}  // namespace eng::ui::testing
