/*
 * Checks how anchors, pivot, anchored position and size delta become a rect on the canvas, and how
 * changes travel back the other way. SetUp makes a 400×200 parent in the middle of a 1080×1920
 * canvas, and most expected rects follow from it by hand. Some tests read a rect straight after a
 * change, while the frame test steps the world and reads the Transform, to see that a layout ran
 * when needed and then stopped.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

struct AnchorCase {
    const char* name;
    RectDef def;
    Rect expected;  // canvas units, bottom-left origin
};

class RectTransformTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        RectDef def;
        def.SizeDelta = {400.0f, 200.0f};
        parent = &MakeRect("Parent", *canvas, def);  // canvas rect (340, 860, 400, 200)
    }

    // The name goes into the failure message, as one test compares many rects.
    static void ExpectRect(const Rect& expected, const Rect& actual, const char* name) {
        EXPECT_NEAR(expected.x, actual.x, 1e-3f) << name;
        EXPECT_NEAR(expected.y, actual.y, 1e-3f) << name;
        EXPECT_NEAR(expected.width, actual.width, 1e-3f) << name;
        EXPECT_NEAR(expected.height, actual.height, 1e-3f) << name;
    }

    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
};

// The arguments follow the field order of RectDef. All five are Vector2, so a swapped pair would
// still compile.
RectDef Def(Vector2 min, Vector2 max, Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
    return {min, max, pivot, position, sizeDelta};
}

// The size is the anchor span times the parent's size plus the size delta, and the position
// offsets the pivot from its place between the anchors. For the partial anchors, x spans 440 to
// 640, which gives a width of 200 + 10 = 210; the pivot stays at 540, so the left edge is 540 -
// 105 = 435.
TEST_F(RectTransformTest, AnchorsPivotAndPositionGiveTheRectInsideTheParent) {
    const AnchorCase cases[] = {
        {"centred",
         Def({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}),
         {490, 935, 100, 50}},
        {"bottom-left corner",
         Def({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
         {350, 880, 100, 50}},
        {"top-right inset",
         Def({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}),
         {630, 990, 100, 50}},
        {"stretched with margins",
         Def({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}),
         {350, 880, 380, 160}},
        {"stretched, pivot picks the reference corner",
         Def({0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}),
         {345, 865, 400, 200}},
        {"band along the bottom",
         Def({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}),
         {340, 890, 400, 80}},
        {"partial anchors",
         Def({0.25f, 0.5f}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0}),
         {435, 960, 210, 100}},
        {"top-left pivot on a centre anchor",
         Def({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {5, -5}, {100, 50}),
         {545, 905, 100, 50}},
    };
    for (const AnchorCase& c : cases) {
        RectTransform& rect = MakeRect(c.name, *parent, c.def);
        ExpectRect(c.expected, rect.CanvasRect(), c.name);
        // The Transform holds the pivot relative to the parent's pivot (the canvas centre here).
        Vector2 pivot{c.expected.x + c.def.Pivot.x * c.expected.width,
                      c.expected.y + c.def.Pivot.y * c.expected.height};
        // Checked beside the rect because the Transform stores the pivot point and not a corner: a
        // child with a top-left pivot has its local position at its top-left.
        Vector3 local = rect.GetTransform().LocalPosition();
        EXPECT_NEAR(pivot.x - 540.0f, local.x, 1e-3f) << c.name;
        EXPECT_NEAR(pivot.y - 960.0f, local.y, 1e-3f) << c.name;
        EXPECT_EQ(c.def.AnchoredPosition, rect.AnchoredPosition()) << c.name;
    }
}

TEST_F(RectTransformTest, MovingTheTransformInTheWorldMovesTheAnchoredPosition) {
    // The canvas centre lies at world (2, 3) and one canvas unit is 0.01 world units, so a move of
    // 1 in the world is 100 units on the canvas.
    canvas->SetWorldMapping({2.0f, 3.0f}, 0.01f);
    RectTransform& rect =
        MakeRect("Child", *parent, Def({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {20, 20}));
    // Pivot at canvas (440, 910): 100 and 50 units left and below the centre.
    Vector3 world = rect.GetTransform().Position();
    EXPECT_NEAR(2.0f - 1.0f, world.x, 1e-4f);
    EXPECT_NEAR(3.0f - 0.5f, world.y, 1e-4f);

    rect.GetTransform().SetPosition({world.x + 1.0f, world.y, 0.0f});
    // The anchors stay put and the anchored position takes up the whole move, from 100 to 200. The
    // pivot then stands at 340 + 200 = 540.
    Vector2 moved = rect.AnchoredPosition();
    EXPECT_NEAR(200.0f, moved.x, 1e-2f);
    EXPECT_NEAR(50.0f, moved.y, 1e-2f);
    EXPECT_NEAR(540.0f, rect.CanvasRect().Center().x, 1e-2f);
}

TEST_F(RectTransformTest, AParentThatGrowsKeepsItsChildrenOnTheirAnchors) {
    // The parent must follow the canvas here; at its fixed 400×200 size it would not grow with the
    // screen.
    parent->Stretch();
    RectTransform& top =
        MakeRect("Top", *parent, Def({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 50}));
    RectTransform& fill =
        MakeRect("Fill", *parent, Def({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}));
    EXPECT_NEAR(1920.0f - 100.0f, top.CanvasRect().y + 50.0f, 1e-3f);

    UiScreen::SetSize(540.0f, 1200.0f);  // a taller phone: the canvas becomes 1080×2400
    // Read without a Step, so the new screen size must reach the rects on demand. The top child
    // keeps its 100 units from the upper edge, and the stretched one keeps margins of 20, half of
    // its -40 size delta, on each side.
    EXPECT_NEAR(2400.0f - 100.0f, top.CanvasRect().y + 50.0f, 1e-3f);
    EXPECT_EQ((Vector2{0, -100}), top.AnchoredPosition());
    ExpectRect({20, 20, 1040, 2360}, fill.CanvasRect(), "fill");
}

// Counts the layouts of its rect.
struct LayoutCounter : Component, RectDriver {
    // A driver is called when its rect is laid out, which lets this component count layouts. It
    // leaves the passed values alone, so counting does not change the result, and it unregisters
    // when disabled.
    void OnEnable() override { GetComponent<RectTransform>()->SetDriver(this); }
    void OnDisable() override { GetComponent<RectTransform>()->ClearDriver(this); }
    void DriveRect(RectValues&, Vector2) override { ++layouts; }
    int layouts = 0;
};

// The frame's layout runs only when something below a canvas changed, so each kind of change must
// still reach the rects it moves by the end of its frame, and a frame after it lays out nothing.
TEST_F(RectTransformTest, TheFrameLaysOutAgainOnlyWhatChangedAndThenRests) {
    struct Tree {
        RectTransform* box;       // top-right corner of a full-canvas panel, 200×100
        RectTransform* corner;    // on the box's lower-left corner
        RectTransform* hidden;    // the same, inactive
        RatioFitter* fitter;      // 100 high, width from the ratio
        RectTransform* onFitted;  // on the fitted rect's upper-right corner
        // Sits on the corner rect, outside the fitter's branch. The ratio case still expects it to
        // count, so a change in one branch lays out the other as well.
        LayoutCounter* counter;
    };
    struct Case {
        const char* Name;
        std::function<void(Tree&)> Change;
        std::function<Vector2(Tree&)> Read;
        Vector2 Expected;
        bool LaysOut;
    };
    // Local positions run from pivot to pivot. The box has its pivot at its upper right, so its
    // lower-left corner is at (-200, -100) when it measures 200×100.
    auto local = [](RectTransform* rect) { return rect->GetTransform().LocalPosition().XY(); };
    const Case cases[] = {
        {"nothing", [](Tree&) {}, [&](Tree& t) { return local(t.corner); }, {-200, -100}, false},
        {"a parent grows",
         [](Tree& t) {
             t.box->SetSizeDelta({300, 100});
         },
         [&](Tree& t) { return local(t.corner); },
         {-300, -100},
         true},
        {"the screen gets taller (canvas 1080×2400)",
         [](Tree&) { UiScreen::SetSize(540.0f, 1200.0f); },
         [&](Tree& t) { return local(t.box); },
         {540, 1200},
         true},
        {"a notch takes the top 60 pixels",
         [](Tree&) {
             // Screen pixels count double on this canvas, so the panel shrinks to 1080×1800 and
             // its upper-right corner lies (540, 900) from its centre.
             UiScreen::SetSafeArea({0, 60, 540, 900});
         },
         [&](Tree& t) { return local(t.box); },
         {540, 900},
         true},
        {"the fitter's ratio is set",
         [](Tree& t) { t.fitter->AspectRatio = 2.0f; },
         [&](Tree& t) { return local(t.onFitted); },
         {100, 50},
         true},
        {"shown again after its parent grew",
         [this](Tree& t) {
             // The parent grows and a frame passes while the child is inactive. Its old place of
             // -200 is then stale, and activation alone must bring it to -400.
             t.box->SetSizeDelta({400, 100});
             Step();
             t.hidden->GetGameObject().SetActive(true);
         },
         [&](Tree& t) { return local(t.hidden); },
         {-400, -100},
         true},
    };
    for (const Case& c : cases) {
        // Each case builds a new tree and resets the screen, or the size and safe area of the case
        // before would carry over. From here on the test uses root, not the canvas and parent that
        // SetUp made in the world before the clear.
        world->Clear();
        UiScreen::Reset();
        UiScreen::SetSize(540.0f, 960.0f);
        Canvas& root = MakeCanvas();
        RectTransform& panel = MakeRect("Panel", root);
        panel.Stretch();
        panel.GetGameObject().AddComponent<SafeArea>();
        Tree t{};
        t.box = &MakeRect("Box", panel, Def({1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}));
        t.corner = &MakeRect("Corner", *t.box, Def({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
        t.counter = t.corner->GetGameObject().AddComponent<LayoutCounter>();
        t.hidden = &MakeRect("Hidden", *t.box, Def({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
        RectTransform& fitted = MakeRect("Fitted", panel);
        t.fitter = fitted.GetGameObject().AddComponent<RatioFitter>();
        t.fitter->Mode = AspectMode::HeightControlsWidth;
        t.onFitted =
            &MakeRect("OnFitted", fitted, Def({1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
        Step();
        // The rect is first laid out while active, so it has a place that can go stale. Two more
        // frames let the building work settle before the count is taken; otherwise the "nothing"
        // case would count layouts left from the setup.
        t.hidden->GetGameObject().SetActive(false);
        Step(2);
        const int before = t.counter->layouts;
        c.Change(t);
        Step();
        const Vector2 got = c.Read(t);
        EXPECT_NEAR(c.Expected.x, got.x, 1e-3f) << c.Name;
        EXPECT_NEAR(c.Expected.y, got.y, 1e-3f) << c.Name;
        EXPECT_EQ(c.LaysOut, t.counter->layouts > before) << c.Name;
        const int after = t.counter->layouts;
        // One changed frame must be enough: further frames may not add to the count.
        Step(2);
        EXPECT_EQ(after, t.counter->layouts) << c.Name << ": laid out again with nothing changed";
    }
}

// The child's pivot is at (550, 970) before and after, while its anchored position goes from (10,
// 10) to (400, 820). Its two anchors coincide, so its size does not depend on the parent and the
// whole rect can stay.
TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndRecomputesTheAnchoredPosition) {
    RectTransform& other =
        MakeRect("Other", *canvas, Def({0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}));
    RectTransform& child = MakeRect(
        "Child", *parent, Def({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {20, 20}));
    Rect before = child.CanvasRect();
    child.GetTransform().SetParent(&other.GetTransform(), true);
    ExpectRect(before, child.CanvasRect(), "after reparenting");
    // Other's anchor reference for a centred child is its centre, (150, 150) from the canvas
    // corner.
    Vector2 anchored = child.AnchoredPosition();
    EXPECT_NEAR(550.0f - 150.0f, anchored.x, 1e-3f);
    EXPECT_NEAR(970.0f - 150.0f, anchored.y, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndSizeEditTheCornersTheyName) {
    RectTransform& rect = MakeRect("Child", *parent);
    // Takes margins, left and bottom first, then right and top: 400 - 10 - 30 = 360 wide and 200 -
    // 20 - 40 = 140 high. OffsetMax reports the second pair negated, since it is measured from the
    // upper-right anchor.
    rect.Stretch({10, 20}, {30, 40});
    ExpectRect({350, 880, 360, 140}, rect.CanvasRect(), "stretch");
    EXPECT_EQ((Vector2{10, 20}), rect.OffsetMin());
    EXPECT_EQ((Vector2{-30, -40}), rect.OffsetMax());

    // Only the lower-left corner moves; the upper-right one stays at (710, 1020), so the width
    // grows by 10 and the height by 20.
    rect.SetOffsetMin({0, 0});
    ExpectRect({340, 860, 370, 160}, rect.CanvasRect(), "offset min");
    rect.SetOffsetMax({0, 0});
    ExpectRect({340, 860, 400, 200}, rect.CanvasRect(), "offset max");

    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSize({50, 60});
    EXPECT_EQ((Vector2{50, 60}), rect.Size());
}

}  // namespace
}  // namespace eng::ui::testing
