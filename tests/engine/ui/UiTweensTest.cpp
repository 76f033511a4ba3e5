/*
 * Runs the UI property tweens on one image and the CanvasGroup beside it, stepping frames by hand
 * to look at them midway and after their end. The tests cover the exact final values, awaiting a
 * tween from a coroutine, and the two ways a tween stops early: its target is destroyed, or it is
 * killed through its component. Set-up makes fresh objects for each test, so no tween carries
 * over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "async/Task.h"
#include "tween/Tweens.h"

namespace eng::ui::testing {
namespace {

class UiTweensTest : public UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        image = &Make<Image>("Image", *canvas);
        rect = image->GetComponent<RectTransform>();
        group = image->GetGameObject().AddComponent<CanvasGroup>();
    }
    // These stay public because the case table's lambdas reach them through a UiTweensTest
    // reference, which the derived test class could not do with protected members.
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
};

// Starts one tween and tells whether its property holds the target value; the name labels a
// failure in the loop.
struct PropertyCase {
    const char* name;
    std::function<Tween(UiTweensTest&)> start;
    std::function<bool(UiTweensTest&)> reachedEnd;
};

TEST_F(UiTweensTest, EachPropertyTweenEndsExactlyOnItsTarget) {
    const PropertyCase cases[] = {
        {"canvas group alpha",
         [](UiTweensTest& t) { return uitweens::Fade(*t.group, 0.25f, tweens::Def(0.3f)); },
         [](UiTweensTest& t) { return t.group->Alpha() == 0.25f; }},
        {"graphic alpha",
         [](UiTweensTest& t) { return uitweens::Fade(*t.image, 0.5f, tweens::Def(0.3f)); },
         [](UiTweensTest& t) { return t.image->Alpha() == 0.5f; }},
        {"anchored position",
         [](UiTweensTest& t) {
             return uitweens::AnchorPos(*t.rect, {120, -40}, tweens::Def(0.3f));
         },
         [](UiTweensTest& t) {
             return t.rect->AnchoredPosition() == Vector2{120, -40};
         }},
        {"size delta",
         [](UiTweensTest& t) {
             return uitweens::SizeDelta(*t.rect, {300, 80}, tweens::Def(0.3f));
         },
         [](UiTweensTest& t) {
             return t.rect->SizeDelta() == Vector2{300, 80};
         }},
        {"anchors",
         [](UiTweensTest& t) {
             return uitweens::Anchors(*t.rect, {0, 0}, {1, 0.5f}, tweens::Def(0.3f));
         },
         [](UiTweensTest& t) {
             return t.rect->AnchorMin() == Vector2{0, 0} && t.rect->AnchorMax() == Vector2{1, 0.5f};
         }},
        {"fill amount",
         [](UiTweensTest& t) { return uitweens::FillAmount(*t.image, 0.0f, tweens::Def(0.3f)); },
         [](UiTweensTest& t) { return t.image->FillAmount() == 0.0f; }},
    };
    // The cases share one image and run one after another, each ending before the next starts. The
    // end values are compared with ==, so a tween has to land on its target and not merely near
    // it.
    for (const PropertyCase& c : cases) {
        Tween tween = c.start(*this);
        // Midway the tween must be running and short of its target; this also shows that the
        // property did not start out at the end value.
        Step(6);
        EXPECT_TRUE(tween.IsActive()) << c.name;
        EXPECT_FALSE(c.reachedEnd(*this)) << c.name;
        RunSeconds(0.3);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_TRUE(c.reachedEnd(*this)) << c.name;
    }
}

TEST_F(UiTweensTest, APanelFadeCanBeAwaited) {
    group->SetAlpha(0.0f);
    bool faded = false;
    // The coroutine reads its captures through this closure, so the closure is a named local that
    // outlives the await; a temporary would be gone by the time the tween ends.
    auto open = [&]() -> Task<void> {
        co_await uitweens::Fade(*group, 1.0f, tweens::Def(0.5f));
        faded = true;
    };
    open().Forget();
    // Half of 0.5 s gives t = 0.5, and out-quad gives 1 - (1 - 0.5)^2 = 0.75, between the two
    // bounds below.
    RunSeconds(0.25);
    EXPECT_FALSE(faded);
    EXPECT_GT(group->Alpha(), 0.5f);  // out-quad: past half way at half time
    EXPECT_LT(group->Alpha(), 1.0f);
    RunSeconds(0.3);
    EXPECT_TRUE(faded);
    EXPECT_EQ(1.0f, group->Alpha());
}

TEST_F(UiTweensTest, TweensStopWithTheirTarget) {
    uitweens::AnchorPos(*rect, {500, 500}, tweens::Def(1.0f));
    uitweens::Fade(*group, 0.0f, tweens::Def(1.0f));
    Step(2);
    EXPECT_EQ(2u, tweens->ActiveCount());
    // The rect and the group sit on the image's object, so destroying it takes away both tween
    // targets at once.
    GameObject::DestroyImmediate(&image->GetGameObject());
    Step(2);
    EXPECT_EQ(0u, tweens->ActiveCount());
}

TEST_F(UiTweensTest, KillStopsOnlyTheComponentsTweens) {
    uitweens::AnchorPos(*rect, {500, 500}, tweens::Def(1.0f));
    uitweens::SizeDelta(*rect, {10, 10}, tweens::Def(1.0f));
    Tween fade = uitweens::Fade(*group, 0.0f, tweens::Def(1.0f));
    // Kill returns how many tweens it stopped. The fade runs on the same object but targets the
    // CanvasGroup, so it is neither counted nor stopped.
    EXPECT_EQ(2, uitweens::Kill(*rect));
    EXPECT_TRUE(fade.IsActive());
}

}  // namespace
}  // namespace eng::ui::testing
