/*
 * Exercises the stock widgets on a canvas of 1080 by 1920 units: buttons, sliders, toggles, the
 * ratio fitter and the safe area. Input comes either as taps and pointer events at canvas
 * positions or as direct calls, and the listeners record what they hear, so the tests check the
 * order and number of notifications as well as the final state. The layout tests read back sizes
 * and anchors after the component has driven the rect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

class WidgetsTest : public UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    // With the default position the box is centred on its parent, which is why the taps at {540,
    // 960} hit widgets placed straight on the canvas.
    static RectDef Box(Vector2 size, Vector2 position = {}) {
        RectDef def;
        def.SizeDelta = size;
        def.AnchoredPosition = position;
        return def;
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ButtonListenersAddRemoveOneAndRemoveAll) {
    auto& image = Make<Image>("Play", *canvas, Box({200, 100}));
    auto* button = image.GetGameObject().AddComponent<Button>();
    std::vector<std::string> heard;
    Button::OnAnyClick.Subscribe(
        [&](Button& b) { heard.push_back("any:" + b.GetGameObject().Name()); });
    button->OnClick.Subscribe([&] { heard.push_back("first"); });
    auto second = button->OnClick.Subscribe([&] { heard.push_back("second"); });

    Tap({540, 960});
    // The calls shrink the list step by step: the tap is heard by any, first and second, the next
    // press by any and first, and the last by any alone. Clear on one button leaves the shared
    // OnAnyClick in place.
    button->OnClick.Unsubscribe(second);
    EXPECT_TRUE(button->Press());
    button->OnClick.Clear();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(
        (std::vector<std::string>{"any:Play", "first", "second", "any:Play", "first", "any:Play"}),
        heard);
}

TEST_F(WidgetsTest, PressClicksOnlyAnActiveInteractableButton) {
    RectTransform& panel = MakeRect("Panel", *canvas, Box({400, 400}));
    auto* group = panel.GetGameObject().AddComponent<CanvasGroup>();
    auto& image = Make<Image>("Play", panel, Box({200, 100}));
    auto* button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });

    // Three separate blocks are tried in turn: the button's own flag, the group above it and an
    // inactive parent. Each is lifted before the next, so a refusal has one cause.
    button->SetInteractable(false);
    EXPECT_FALSE(button->Press());
    Tap({540, 960});
    button->SetInteractable(true);
    group->Interactable = false;
    EXPECT_FALSE(button->Press());
    group->Interactable = true;
    panel.GetGameObject().SetActive(false);
    EXPECT_FALSE(button->Press());
    panel.GetGameObject().SetActive(true);
    EXPECT_TRUE(button->Press());
    // Only the last press counts; the refused presses and the tap must not have reached the
    // listener.
    EXPECT_EQ(1, clicks);
}

TEST_F(WidgetsTest, SliderKeepsItsValueInRangeAndReportsChanges) {
    auto& track = Make<Image>("Volume", *canvas, Box({400, 40}));
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = MakeRect("Fill", track, Box({0, 0}));
    slider->SetFillRect(&fill);
    std::vector<float> values;
    slider->OnValueChanged.Subscribe([&](float v) { values.push_back(v); });

    struct Case {
        float set;
        float stored;
    };
    slider->SetRange(0, 1);
    // Values outside the range are clamped, so 1.5 is stored as 1 and -3 as 0. The last case sets
    // 0 when 0 is already stored, which is no change and sends no notification: four calls, three
    // values.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.0f, 0.0f}}) {
        slider->SetValue(c.set);
        EXPECT_EQ(c.stored, slider->Value());
    }
    EXPECT_EQ((std::vector<float>{0.25f, 1.0f, 0.0f}), values);

    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.5f);  // halves go to the even neighbour
    EXPECT_EQ(2.0f, slider->Value());
    slider->SetValue(3.5f);
    EXPECT_EQ(4.0f, slider->Value());
    // The slider shows its value by moving the fill's right anchor: 4 in a range of 0 to 10 gives
    // 0.4.
    EXPECT_NEAR(0.4f, fill.AnchorMax().x, 1e-6f);
}

TEST_F(WidgetsTest, PressingAndDraggingASliderFollowTheTouch) {
    auto& track = Make<Image>("Volume", *canvas, Box({400, 40}));  // canvas x 340..740
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    std::vector<float> values;
    slider->OnValueChanged.Subscribe([&](float v) { values.push_back(v); });

    Pointer(PointerPhase::Down, {440, 960});
    Step();
    // Pressing alone sets the value, before any move: (440 - 340) / 400 = 0.25.
    EXPECT_NEAR(0.25f, slider->Value(), 1e-5f);
    Pointer(PointerPhase::Move, {640, 960});
    Pointer(PointerPhase::Move, {900, 960});  // past the end
    Pointer(PointerPhase::Up, {900, 960});
    Step();
    EXPECT_EQ(1.0f, slider->Value());
    // Both moves arrive in one frame, yet each is reported: 640 gives 300 / 400 = 0.75, and 900
    // would give 1.4 and is clamped to 1. The release at the same spot changes nothing and adds no
    // fourth value.
    ASSERT_EQ(3u, values.size());
    EXPECT_NEAR(0.75f, values[1], 1e-5f);

    slider->SetInteractable(false);
    // On an interactable slider this tap would set 0.25 again.
    Tap({440, 960});
    EXPECT_EQ(1.0f, slider->Value());
}

TEST_F(WidgetsTest, ATapFlipsAToggleAndShowsItsCheck) {
    auto& box = Make<Image>("Vibration", *canvas, Box({100, 100}));
    auto& check = Make<Image>("Check", box, Box({80, 80}));
    auto* toggle = box.GetGameObject().AddComponent<Toggle>();
    toggle->SetCheckGraphic(&check);
    std::vector<bool> values;
    toggle->OnValueChanged.Subscribe([&](bool on) { values.push_back(on); });
    // Handing over the check graphic applies the current off state at once, with no frame in
    // between.
    EXPECT_FALSE(check.IsEnabled());

    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check.IsEnabled());
    // The check now covers the middle of the box, and the tap still has to reach the toggle under
    // it.
    Tap({540, 960});
    toggle->SetIsOnWithoutNotify(true);
    // The silent call has already turned the toggle on, so this one changes nothing and the
    // listener has heard only the two taps.
    toggle->SetIsOn(true);
    EXPECT_EQ((std::vector<bool>{true, false}), values);
}

TEST_F(WidgetsTest, RatioFitterShapesTheRect) {
    struct Case {
        const char* name;
        AspectMode mode;
        RectDef def;
        Vector2 size;
    };
    RectDef stretched;
    stretched.AnchorMin = {0, 0};
    stretched.AnchorMax = {1, 1};
    stretched.SizeDelta = {};
    // With a ratio of 2 in the 500 by 800 frame, fitting is limited by the width: 500 / 2 = 250.
    // Enveloping has to cover the height, so it takes 800 and 800 * 2 = 1600, wider than the
    // frame.
    const Case cases[] = {
        {"width controls height", AspectMode::WidthControlsHeight, Box({400, 10}), {400, 200}},
        {"height controls width", AspectMode::HeightControlsWidth, Box({10, 300}), {600, 300}},
        {"fit in a tall parent", AspectMode::FitInParent, Box({10, 10}), {500, 250}},
        {"envelope a tall parent", AspectMode::EnvelopeParent, Box({10, 10}), {1600, 800}},
    };
    RectTransform& parent = MakeRect("Frame", *canvas, Box({500, 800}));
    for (const Case& c : cases) {
        RectTransform& rect = MakeRect(c.name, parent, c.def);
        auto* fitter = rect.GetGameObject().AddComponent<RatioFitter>();
        fitter->Mode = c.mode;
        fitter->AspectRatio = 2.0f;
        Vector2 size = rect.Size();
        EXPECT_NEAR(c.size.x, size.x, 1e-3f) << c.name;
        EXPECT_NEAR(c.size.y, size.y, 1e-3f) << c.name;
        // Once disabled, the fitter must let go of the rect. With both anchors at one point the
        // size is the size delta alone, so 30 by 30 shows that nothing drives it any more.
        fitter->SetEnabled(false);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({30, 30});
        EXPECT_EQ((Vector2{30, 30}), rect.Size()) << c.name;
    }
}

TEST_F(WidgetsTest, SafeAreaFitsTheAnchorsToTheScreensSafePart) {
    RectTransform& rect = MakeRect("Safe", *canvas, Box({0, 0}));
    rect.GetGameObject().AddComponent<SafeArea>();
    rect.CanvasRect();  // a layout applies the driver: the default safe area is the whole screen
    EXPECT_EQ((Vector2{0, 0}), rect.AnchorMin());
    EXPECT_EQ((Vector2{1, 1}), rect.AnchorMax());

    UiScreen::SetSafeArea({0, 48, 540, 912});  // a notch of 48 px at the top
    Step();
    EXPECT_NEAR(0.0f, rect.AnchorMin().y, 1e-6f);
    // The safe area is given in pixels from the top, the anchors run from the bottom: 912 of 960
    // pixels gives 0.95, and 0.95 * 1920 = 1824 in canvas units.
    EXPECT_NEAR(0.95f, rect.AnchorMax().y, 1e-6f);
    Rect inCanvas = rect.CanvasRect();
    EXPECT_NEAR(1824.0f, inCanvas.y + inCanvas.height, 1e-2f);
}

}  // namespace
}  // namespace eng::ui::testing
