/*
 * Checks the arithmetic that maps a window to a canvas, first on a bare CanvasScaler and then
 * through a real tap. Tables of cases give window sizes with the expected scale and canvas size,
 * and points with their positions in each coordinate space. The last test closes the loop: it asks
 * UiQuery for a button's centre and taps there in several window shapes. UiScreen's size is shared
 * state, so a change to it has to be undone or set anew.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

// match is given as 0 where the mode is Expand; canvas is the window size divided by scale.
struct ScaleCase {
    const char* name;
    Vector2 screen;
    ScaleMode mode;
    float match;
    float scale;
    Vector2 canvas;
};

TEST(CanvasScalerTest, ScaleAndCanvasSizeFollowTheWindow) {
    // Expand takes the smaller of width / 1080 and height / 1920, so neither canvas side drops
    // below the reference: 1920 by 1080 gives 0.5625 and a width of 3413.33. Matching blends the
    // two ratios by powers: ratios 1 and 2 at 0.5 give the square root of 2, where a plain average
    // would give 1.5.
    const ScaleCase cases[] = {
        {"9:16 half size", {540, 960}, ScaleMode::Expand, 0, 0.5f, {1080, 1920}},
        {"9:16 full size", {1080, 1920}, ScaleMode::Expand, 0, 1.0f, {1080, 1920}},
        {"taller phone grows the canvas height",
         {1080, 2400},
         ScaleMode::Expand,
         0,
         1.0f,
         {1080, 2400}},
        {"landscape window grows the canvas width",
         {1920, 1080},
         ScaleMode::Expand,
         0,
         0.5625f,
         {3413.333f, 1920}},
        {"match height on a taller phone cuts the width",
         {1080, 2400},
         ScaleMode::MatchWidthOrHeight,
         1,
         1.25f,
         {864, 1920}},
        {"half way between width and height",
         {1080, 3840},
         ScaleMode::MatchWidthOrHeight,
         0.5f,
         1.41421f,
         {763.675f, 2715.29f}},
    };
    for (const ScaleCase& c : cases) {
        CanvasScaler scaler;
        scaler.Mode = c.mode;
        scaler.Match = c.match;
        EXPECT_NEAR(c.scale, scaler.ScaleFactor(c.screen), 1e-4f) << c.name;
        Vector2 size = scaler.CanvasSize(c.screen);
        EXPECT_NEAR(c.canvas.x, size.x, 1e-2f) << c.name;
        EXPECT_NEAR(c.canvas.y, size.y, 1e-2f) << c.name;
    }
}

// One point written in the three spaces, so every conversion can be checked against the same row.
struct PointCase {
    Vector2 screen;
    Vector2 reference;
    Vector2 screenPoint;
    Vector2 canvasPoint;
};

TEST(CanvasScalerTest, ReferencePixelsCanvasUnitsAndScreenPixelsAgree) {
    // Reference pixels: top-left origin, y down; canvas units: bottom-left origin, y up.
    const PointCase cases[] = {
        {{540, 960}, {0, 0}, {0, 0}, {0, 1920}},
        {{540, 960}, {1080, 1920}, {540, 960}, {1080, 0}},
        {{540, 960}, {270, 480}, {135, 240}, {270, 1440}},
        {{1080, 2400}, {540, 2300}, {540, 2300}, {540, 100}},
        {{1920, 1080}, {1000, 960}, {562.5f, 540}, {1000, 960}},
    };
    // Stays at its default settings, which the cases rely on: 1920 by 1080 scales by 0.5625, so
    // reference x 1000 becomes 562.5.
    CanvasScaler scaler;
    for (const PointCase& c : cases) {
        Vector2 s = scaler.ReferenceToScreen(c.reference, c.screen);
        EXPECT_NEAR(c.screenPoint.x, s.x, 1e-3f);
        EXPECT_NEAR(c.screenPoint.y, s.y, 1e-3f);
        Vector2 r = scaler.ScreenToReference(c.screenPoint, c.screen);
        EXPECT_NEAR(c.reference.x, r.x, 1e-3f);
        EXPECT_NEAR(c.reference.y, r.y, 1e-3f);
        // Canvas y is counted from the bottom of the actual canvas, not of the reference: at 1080
        // by 2400 a reference y of 2300 gives 2400 − 2300 = 100.
        Vector2 k = scaler.ScreenToCanvas(c.screenPoint, c.screen);
        EXPECT_NEAR(c.canvasPoint.x, k.x, 1e-2f);
        EXPECT_NEAR(c.canvasPoint.y, k.y, 1e-2f);
        Vector2 back = scaler.CanvasToScreen(c.canvasPoint, c.screen);
        EXPECT_NEAR(c.screenPoint.x, back.x, 1e-2f);
        EXPECT_NEAR(c.screenPoint.y, back.y, 1e-2f);
    }
}

TEST(CanvasScalerTest, AnEmptyWindowKeepsAUsableScale) {
    CanvasScaler scaler;
    // A scale of 0 would make the division for the canvas size meaningless, so an empty window
    // falls back to 1.
    EXPECT_EQ(1.0f, scaler.ScaleFactor({0, 0}));
    UiScreen::SetSize(0.0f, -5.0f);
    // Zero and negative sides are both raised to 1.
    EXPECT_EQ((Vector2{1, 1}), UiScreen::Size());
    // This plain TEST has no fixture to restore the shared size for later tests.
    UiScreen::Reset();
}

class CanvasTapTest : public UiFixture {};

TEST_F(CanvasTapTest, ADumpedCentreTapsTheButtonAtEveryWindowShape) {
    const Vector2 screens[] = {{540, 960}, {1080, 2400}, {1920, 1080}};
    for (Vector2 screen : screens) {
        UiScreen::SetSize(screen.x, screen.y);
        Canvas& canvas = MakeCanvas();
        RectDef corner;
        corner.AnchorMin = corner.AnchorMax = corner.Pivot = {1, 1};
        corner.AnchoredPosition = {-20, -20};
        corner.SizeDelta = {120, 80};
        auto& image = Make<Image>("Close", canvas, corner);
        auto* button = image.GetGameObject().AddComponent<Button>();
        int clicks = 0;
        button->OnClick.Subscribe([&] { ++clicks; });

        std::vector<UiQuery::ButtonInfo> buttons = UiQuery::ActiveButtons();
        ASSERT_EQ(1u, buttons.size());
        Vector2 canvasSize = canvas.CanvasSize();
        // The right edge lies 20 in from the canvas edge and half the width is 60, hence 80. From
        // the top it is 20 + 40 = 60, as the centre is given with y down.
        EXPECT_NEAR(canvasSize.x - 80.0f, buttons[0].Center.x, 1e-2f);
        EXPECT_NEAR(60.0f, buttons[0].Center.y, 1e-2f);
        Tap(buttons[0].Center);
        EXPECT_EQ(1, clicks) << screen.x << "x" << screen.y;
        // The next round expects exactly one active button, and this one's handler refers to a
        // clicks variable that is about to go out of scope.
        GameObject::DestroyImmediate(&canvas.GetGameObject());
    }
}

}  // namespace
}  // namespace eng::ui::testing
