/*
 * Builds small canvases and checks what UiQuery says about them: which buttons and labels it
 * lists, and what comes of pressing a button by its path. Paths run from the canvas downwards, and
 * positions are in reference pixels. The press tests count clicks through OnClick, so the reported
 * result is compared with whether the handler ran. The last test also sends a tap through the
 * event system to the same point, which has to agree with the press.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

class UiQueryTest : public UiFixture {};

TEST_F(UiQueryTest, ListsLiveButtonsAndLabelsWithReferencePositions) {
    Canvas& canvas = MakeCanvas();
    // This centre and size make the menu fill the 1080×1920 reference area. Its top-left corner is
    // then the canvas's own, so the centres given to its children through At() are screen
    // positions too.
    RectTransform& menu = MakeRect("MainMenu", canvas, At({540, 960}, {1080, 1920}));
    menu.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto& play = Make<Image>("Play", menu, At({540, 1500}, {400, 160}));
    play.GetGameObject().AddComponent<Button>();
    Make<Text>("Caption", play).SetText("PLAY");
    auto& rate = Make<Image>("Rate", menu, At({200, 300}, {100, 100}));
    rate.GetGameObject().AddComponent<Button>()->SetInteractable(false);
    auto& hidden = Make<Image>("Hidden", menu, At({200, 300}, {100, 100}));
    hidden.GetGameObject().AddComponent<Button>();
    hidden.GetGameObject().SetActive(false);
    Make<Text>("Coins", menu, At({900, 100}, {200, 60})).SetText("120");
    // Gets no text, so it must be missing from the labels: three Text components are made and two
    // are listed.
    Make<Text>("Empty", menu, At({900, 200}, {200, 60}));

    auto buttons = UiQuery::ActiveButtons();
    // Being inactive removes a button from the list, being non-interactable does not: Hidden is
    // gone, Rate stays and is marked.
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ("Canvas/MainMenu/Play", buttons[0].Path);
    EXPECT_EQ("PLAY", buttons[0].Label);
    EXPECT_TRUE(buttons[0].Interactable);
    // The centre comes back in the units given to At(): x is 540, not the 270 it has in the
    // window, which is half as wide as the reference.
    EXPECT_EQ((Vector2{540, 1500}), buttons[0].Center);
    EXPECT_EQ("Canvas/MainMenu/Rate", buttons[1].Path);
    EXPECT_EQ("", buttons[1].Label);
    EXPECT_FALSE(buttons[1].Interactable);
    EXPECT_EQ((Vector2{200, 300}), buttons[1].Center);

    auto labels = UiQuery::ActiveLabels();
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ("Canvas/MainMenu/Play/Caption", labels[0].Path);
    EXPECT_EQ("120", labels[1].Text);
    // The alpha is not set on the text itself; 0.5 comes down from the CanvasGroup on MainMenu.
    EXPECT_EQ(0.5f, labels[1].Alpha);
}

TEST_F(UiQueryTest, PressingByPathReportsWhatHappened) {
    Canvas& canvas = MakeCanvas();
    auto& play = Make<Image>("Play", canvas, At({540, 1500}, {400, 160}));
    auto* button = play.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    Make<Image>("Logo", canvas, At({540, 300}, {400, 160}));

    using R = UiQuery::PressResult;
    EXPECT_EQ(R::Pressed, UiQuery::PressButton("Canvas/Play"));
    // An object that exists but has no Button gives the same answer as a path that leads nowhere.
    EXPECT_EQ(R::NotFound, UiQuery::PressButton("Canvas/Logo"));
    EXPECT_EQ(R::NotFound, UiQuery::PressButton("Canvas/Missing"));
    button->SetInteractable(false);
    EXPECT_EQ(R::NotInteractable, UiQuery::PressButton("Canvas/Play"));
    // The button is still non-interactable at this point, so the result below also fixes the
    // precedence: Inactive is reported ahead of NotInteractable.
    play.GetGameObject().SetActive(false);
    EXPECT_EQ(R::Inactive, UiQuery::PressButton("Canvas/Play"));
    // Five presses were made and only the first reached the handler.
    EXPECT_EQ(1, clicks);
}

// A press is made only where a player's tap at the button's centre would reach the button: the
// same top-most target as a tap, with the handler looked up from it.
TEST_F(UiQueryTest, PressingACoveredButtonSaysWhatCoversIt) {
    enum class Over { Veil, ClearVeil, PassingGroup, OwnLabel, NothingTakesTaps };
    const struct {
        Over What;
        UiQuery::PressResult Result;
        const char* CoveredBy;
    } cases[] = {
        {Over::Veil, UiQuery::PressResult::Covered, "Canvas/Ad/Veil"},
        {Over::ClearVeil, UiQuery::PressResult::Pressed, ""},
        {Over::PassingGroup, UiQuery::PressResult::Pressed, ""},
        {Over::OwnLabel, UiQuery::PressResult::Pressed, ""},
        {Over::NothingTakesTaps, UiQuery::PressResult::Covered, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.What));
        // Each round builds its objects under the same names, so the old ones must go first or
        // "Canvas/Next" could mean a button from an earlier round.
        world->Clear();
        Canvas& canvas = MakeCanvas();
        auto& next = Make<Image>("Next", canvas, At({540, 1500}, {400, 160}));
        auto* button = next.GetGameObject().AddComponent<Button>();
        int clicks = 0;
        button->OnClick.Subscribe([&] { ++clicks; });
        if (c.What == Over::OwnLabel) {
            // {200, 80} is the middle of the 400×160 button, so the icon lies exactly where the
            // tap lands. It has no Button of its own, and the press must find the handler on its
            // parent.
            Make<Image>("Icon", next, At({200, 80}, {100, 100}));
        } else if (c.What == Over::NothingTakesTaps) {
            // Nothing is left to hit at the button's centre, so the press counts as covered, with
            // an empty path because there is no object to name.
            next.RaycastTarget = false;
        } else {
            // A later sibling is drawn, and hit, above the button.
            RectTransform& ad = MakeRect("Ad", canvas, At({540, 960}, {1080, 1920}));
            auto& veil = Make<Image>("Veil", ad, At({540, 960}, {1080, 1920}));
            veil.RaycastTarget = c.What != Over::ClearVeil;
            if (c.What == Over::PassingGroup) {
                // The veil keeps its own RaycastTarget on; the group on its parent is what lets
                // the tap through.
                ad.GetGameObject().AddComponent<CanvasGroup>()->BlocksRaycasts = false;
            }
        }
        Step();

        // A marker that no path can equal: it must survive a successful press, and a covered one
        // must overwrite it, even if only with an empty string.
        std::string coveredBy = "unset";
        EXPECT_EQ(c.Result, UiQuery::PressButton("Canvas/Next", &coveredBy));
        const bool pressed = c.Result == UiQuery::PressResult::Pressed;
        EXPECT_EQ(pressed ? 1 : 0, clicks);
        EXPECT_EQ(pressed ? std::string("unset") : std::string(c.CoveredBy), coveredBy);
        // A tap at the same place agrees.
        Tap({540, 1500});
        // Where the press worked, the tap adds a second click to the first, giving 2; where it was
        // covered, neither may count.
        EXPECT_EQ(pressed ? 2 : 0, clicks);
    }
}

}  // namespace
}  // namespace eng::ui::testing
