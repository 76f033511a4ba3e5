/*
 * Tests a vertical ScrollView by setting its velocity or dragging it, stepping frames and reading
 * the content's anchored position. The content is 2000 units taller than the view, so its y runs
 * from 0 at the top to 2000 at the bottom and the normalized position is 1 - y / 2000. SetUp hands
 * the content to the view before any test moves it. Most tests also choose the movement type,
 * which decides what happens at the ends of that range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

// A 600×1000 view at the canvas centre onto a 600×3000 content hanging from its top edge.
class ScrollViewTest : public UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        RectDef view;
        view.SizeDelta = {600, 1000};
        auto& background = Make<Image>("Scroll", *canvas, view);
        scroll = background.GetGameObject().AddComponent<ScrollView>();
        RectDef top;
        top.AnchorMin = {0, 1};
        top.AnchorMax = {1, 1};
        top.Pivot = {0.5f, 1};
        // The anchors span the view's width, so 0 here means 600 wide, while the height is the
        // full 3000.
        top.SizeDelta = {0, 3000};
        content = &MakeRect("Content", background, top);
        scroll->SetContent(content);
    }

    Canvas* canvas = nullptr;
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, VerticalNormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    struct Case {
        float contentY;
        float normalized;
    };
    const Case cases[] = {{0, 1}, {500, 0.75f}, {1000, 0.5f}, {2000, 0}};
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, c.contentY});
        EXPECT_NEAR(c.normalized, scroll->VerticalNormalizedPosition(), 1e-5f) << c.contentY;
        // Back to the top first, so that the setter has to move the content itself in all cases
        // but the first.
        content->SetAnchoredPosition({0, 0});
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(c.contentY, content->AnchoredPosition().y, 1e-2f) << c.normalized;
    }
}

TEST_F(ScrollViewTest, VelocityDeceleratesByTheRateToThePowerOfTheFrameTime) {
    struct Case {
        float rate;
        float speed;
        int frames;
    };
    const Case cases[] = {{0.135f, 1000, 30}, {0.5f, 800, 60}, {10.0f, 500, 30}};
    // No edge may hold the content back, or the distance would no longer match the formula.
    scroll->Movement = MovementType::Unrestricted;
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, 0});
        scroll->DecelerationRate = c.rate;
        scroll->SetVelocity({0, c.speed});
        Step(c.frames);
        double dt = FRAME;
        double expectedSpeed = c.speed * std::pow(static_cast<double>(c.rate), c.frames * dt);
        double expectedPosition = 0.0;
        // The sum starts at k = 1 because a frame slows the velocity first and then moves by the
        // reduced speed. A rate of 0.5 halves the speed each second, and one above 1 raises it.
        for (int k = 1; k <= c.frames; ++k) {
            expectedPosition += c.speed * std::pow(static_cast<double>(c.rate), k * dt) * dt;
        }
        EXPECT_NEAR(expectedSpeed, scroll->Velocity().y, expectedSpeed * 1e-3) << c.rate;
        EXPECT_NEAR(expectedPosition, content->AnchoredPosition().y, expectedPosition * 1e-3)
            << c.rate;
    }
}

TEST_F(ScrollViewTest, SlowMovementStopsAndInertiaOffStopsAtOnce) {
    scroll->Movement = MovementType::Unrestricted;
    scroll->SetVelocity({0, 1000});
    RunSeconds(4.0);  // 1000 × 0.135^t falls below 1 unit/s after about 3.5 s
    // Exact zero, not merely small: a slow velocity is cut off, as the decay alone would never
    // reach it.
    EXPECT_EQ(0.0f, scroll->Velocity().y);
    float stopped = content->AnchoredPosition().y;
    Step(10);
    EXPECT_EQ(stopped, content->AnchoredPosition().y);

    scroll->Inertia = false;
    scroll->SetVelocity({0, 1000});
    // Without inertia the velocity is dropped before it moves the content even once.
    Step();
    EXPECT_EQ(stopped, content->AnchoredPosition().y);
    EXPECT_EQ(0.0f, scroll->Velocity().y);
}

TEST_F(ScrollViewTest, PositionChangesAreAnnouncedWithTheNormalizedPosition) {
    // The fast opening scroll of a long path: a rate above one speeds up until a listener stops it.
    std::vector<float> heard;
    scroll->Movement = MovementType::Clamped;
    scroll->DecelerationRate = 10.0f;
    scroll->SetVelocity({0, 5000});
    scroll->OnValueChanged.Subscribe([&](Vector2 position) {
        heard.push_back(position.y);
        if (position.y < 0.5f) {
            scroll->DecelerationRate = 0.2f;
            scroll->StopMovement();
            // The listener removes itself while the event is being raised. Nothing is heard after
            // that, so the last check below shows that the content really stayed where it was
            // stopped.
            scroll->OnValueChanged.Clear();
        }
    });
    RunSeconds(1.0);
    ASSERT_FALSE(heard.empty());
    for (std::size_t i = 1; i < heard.size(); ++i) {
        EXPECT_LT(heard[i], heard[i - 1]);
    }
    EXPECT_LT(heard.back(), 0.5f);
    EXPECT_GT(heard.back(), 0.3f);
    EXPECT_NEAR(heard.back(), scroll->VerticalNormalizedPosition(), 1e-5f);
}

TEST_F(ScrollViewTest, ClampedContentStopsAtTheBottomAndElasticContentSpringsBack) {
    scroll->Movement = MovementType::Clamped;
    scroll->SetVelocity({0, 20000});
    RunSeconds(1.0);
    EXPECT_NEAR(2000.0f, content->AnchoredPosition().y, 1e-2f);
    EXPECT_NEAR(0.0f, scroll->VerticalNormalizedPosition(), 1e-5f);

    scroll->Movement = MovementType::Elastic;
    // With the velocity at zero, only the spring can bring the content back from -300.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, -300});  // pulled down past the top
    RunSeconds(1.0);
    EXPECT_NEAR(0.0f, content->AnchoredPosition().y, 1.0f);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndTheReleaseCoasts) {
    Pointer(PointerPhase::Down, {540, 1200});
    Pointer(PointerPhase::Move, {540, 1190});  // the drag begins here
    Step();
    // Reference y grows downwards, so the pointer moves up and the content rises with it. The
    // distance counts from where the drag began: 1190 - 890 = 300, without the 10 units before it.
    for (int y = 1150; y >= 890; y -= 20) {
        Pointer(PointerPhase::Move, {540, static_cast<float>(y)});
        Step();
    }
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(300.0f, content->AnchoredPosition().y, 1e-2f);
    Pointer(PointerPhase::Up, {540, 890});
    Step();
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    float released = content->AnchoredPosition().y;
    Step(5);
    EXPECT_GT(content->AnchoredPosition().y, released);

    // A new press catches the coasting content.
    Pointer(PointerPhase::Down, {540, 960});
    // The press alone stops the content; no move or release is needed.
    Step();
    EXPECT_EQ(0.0f, scroll->Velocity().y);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewCannotBeTapped) {
    RectDef row;
    row.AnchorMin = row.AnchorMax = {0.5f, 1};
    row.Pivot = {0.5f, 1};
    row.SizeDelta = {600, 100};
    auto& image = Make<Image>("Row", *content, row);
    int clicks = 0;
    image.GetGameObject().AddComponent<Button>()->OnClick.Subscribe([&] { ++clicks; });
    // The view spans reference y 460 to 1460 and the row 460 to 560, so the tap lands on the row.
    Tap({540, 500});  // the row's top lies on the view's top edge
    EXPECT_EQ(1, clicks);

    content->SetAnchoredPosition({0, 200});  // the row moved above the view, still drawn there
    EXPECT_NEAR(1460.0f + 200.0f, image.GetComponent<RectTransform>()->CanvasRect().y + 100.0f,
                1e-2f);
    // The row now spans 260 to 360, so the point is inside its rect but above the view's edge at
    // 460. The click count must stay at 1.
    Tap({540, 300});
    EXPECT_EQ(1, clicks);
}

}  // namespace
}  // namespace eng::ui::testing
