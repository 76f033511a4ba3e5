/*
 * Runs tweens on transforms and plain values frame by frame and checks where they end, who gets
 * told and when they stop. Each test starts its tweens, advances the fixture's clock with Step or
 * RunSeconds, then reads the transform or the captured variables. Callbacks and awaiting
 * coroutines write to locals of the test by reference, so those locals must outlive the tween.
 */
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "support/EngineFixture.h"
#include "tween/Tweens.h"

namespace eng {
namespace {

class TweenTest : public testing::EngineFixture {};

TEST_F(TweenTest, EndsExactlyAtTheTargetAndCompletesOnce) {
    struct Case {
        Ease ease;
        float to;
    };
    for (Case c : {Case{Ease::Linear, 0.7f}, Case{Ease::OutBack, 1.3f},
                   Case{Ease::OutQuad, 0.123456f}, Case{Ease::InOutSine, 3.3f}}) {
        GameObject* go = GameObject::Create("t");
        go->GetTransform().SetLocalScale(0.3f);
        int completions = 0;
        tweens::Scale(go->GetTransform(), c.to, tweens::Def(0.25f, c.ease)).OnComplete([&] {
            ++completions;
        });
        // Runs twice the tween's length, so a completion repeated on later frames would be
        // counted.
        RunSeconds(0.5);
        // Exact equality on purpose: the last frame must land on the target itself, without
        // rounding left over from the easing.
        EXPECT_EQ(go->GetTransform().LocalScale().x, c.to) << static_cast<int>(c.ease);
        EXPECT_EQ(completions, 1);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(TweenTest, OutBackOvershootsBeforeSettling) {
    float peak = 0.0f;
    tweens::Value(
        0.0f, 1.0f, [&](float v) { peak = std::max(peak, v); }, tweens::Def(0.3f, Ease::OutBack));
    RunSeconds(0.4);
    // An easing that stays within 0 to 1 would leave the peak at 1.
    EXPECT_GT(peak, 1.05f);
}

TEST_F(TweenTest, TheLaterOfTwoTweensOnOnePropertyWinsEachFrame) {
    GameObject* go = GameObject::Create("label");
    tweens::Scale(go->GetTransform(), 2.0f, tweens::Def(1.0f, Ease::Linear));
    tweens::Scale(go->GetTransform(), 0.0f, tweens::Def(1.0f, Ease::Linear));
    RunSeconds(0.5);
    // From a scale of 1, the first tween alone would be growing towards 2 here. A value below 1
    // shows that the second one wrote last.
    EXPECT_LT(go->GetTransform().LocalScale().x, 1.0f);
    RunSeconds(0.6);
    EXPECT_EQ(go->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(TweenTest, ScaledTweenPausesAtTimeScaleZeroUnscaledDoesNot) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    TweenDef realTime = tweens::Def(0.5f, Ease::Linear);
    realTime.Time = TimeKind::Unscaled;
    tweens::Value(
        0.0f, 1.0f, [&](float v) { scaled = v; }, tweens::Def(0.5f, Ease::Linear));
    tweens::Value(
        0.0f, 1.0f, [&](float v) { unscaled = v; }, realTime);
    // Stops scaled time only after both tweens have started; the unscaled one still reaches its
    // end.
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

// Takes the tween by value, so the coroutine keeps its own handle, but writes done through a
// reference to the caller's variable.
Task<void> AwaitTween(Tween tween, bool& done) {
    co_await tween;
    done = true;
}

TEST_F(TweenTest, AwaitingCompletesWhenTheTweenEndsOrIsKilled) {
    GameObject* go = GameObject::Create("a");
    bool ended = false;
    bool killed = false;
    AwaitTween(tweens::Move(go->GetTransform(), Vector3{1, 1}, tweens::Def(0.5f)), ended).Forget();
    Tween doomed = tweens::Scale(go->GetTransform(), 5.0f, tweens::Def(10.0f));
    int completions = 0;
    doomed.OnComplete([&] { ++completions; });
    AwaitTween(doomed, killed).Forget();
    // Just past the 0.5 second move, while the 10 second scale is still running.
    RunSeconds(0.55);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(killed);
    doomed.Kill();
    // No Step lies between Kill and this check: the waiting coroutine resumes inside Kill.
    EXPECT_TRUE(killed);
    EXPECT_EQ(completions, 0);  // killed without completing: no completion callback
    EXPECT_EQ(go->GetTransform().Position(), (Vector3{1, 1}));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    GameObject* go = GameObject::Create("a");
    int completions = 0;
    tweens::Scale(go->GetTransform(), 3.0f, tweens::Def(1.0f)).OnComplete([&] { ++completions; });
    Step();
    // The result is the number of tweens killed on this transform. After a single frame of a one
    // second tween, only the completing kill can have brought the scale to 3.
    EXPECT_EQ(tweens::Kill(go->GetTransform(), true), 1);
    EXPECT_EQ(go->GetTransform().LocalScale().x, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsQuietly) {
    GameObject* go = GameObject::Create("a");
    bool done = false;
    AwaitTween(tweens::Scale(go->GetTransform(), 3.0f, tweens::Def(1.0f)), done).Forget();
    Step();
    GameObject::Destroy(go);
    Step(2);
    // The await must finish even though its target is gone, or the coroutine would stay suspended.
    EXPECT_TRUE(done);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenTest, JumpLandsOnTheEndPointAndRisesOnTheWay) {
    GameObject* go = GameObject::Create("chest");
    float highest = 0.0f;
    tweens::Jump(go->GetTransform(), Vector3{4, 0}, 2.0f, 1, tweens::Def(1.0f, Ease::Linear));
    // 70 frames are enough to carry the one second jump past its end.
    for (int i = 0; i < 70; ++i) {
        Step();
        highest = std::max(highest, go->GetTransform().Position().y);
    }
    // Start and end are both at height 0, so the peak is the jump's height of 2. The tolerance
    // allows for frames that fall beside the exact top.
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    EXPECT_EQ(go->GetTransform().Position(), (Vector3{4, 0}));
}

}  // namespace
}  // namespace eng
