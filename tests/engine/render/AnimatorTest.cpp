/*
 * Tests the animator as a state machine that shows and hides child objects by name and drives
 * scale and named values through curves. Most tests share one controller with a single face layer,
 * set its triggers and bools, run frames on the virtual clock, and then compare the current state
 * with the children that are active. Others cover resting, disabling, layer weights and reading a
 * controller from JSON. Parameters take effect on the next frame, so a change is followed by at
 * least one frame before its result is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Length of one frame in seconds; running for this long lets the animator take in a change of
// parameters.
constexpr double FRAME = 1.0 / 60.0;

// A face like the spheres': three face layers, triggers "state 1/2/3", bools "drag" and "end".
std::shared_ptr<AnimatorController> FaceController() {
    auto c = std::make_shared<AnimatorController>();
    using P = AnimatorParameterType;
    c->Parameters = {{"state 1", P::Trigger, false},
                     {"state 2", P::Trigger, false},
                     {"state 3", P::Trigger, false},
                     {"drag", P::Bool, false},
                     {"end", P::Bool, false}};
    AnimatorLayer face;
    face.Name = "Face";
    AnimationClip idle{0.0f, false, {"Face1"}, {}};
    AnimationClip drag{0.0f, false, {"Face2"}, {}};
    // The one clip here with a length: the transitions that wait for a clip's end leave Hit after
    // 1.1 s.
    AnimationClip hit{1.1f, false, {"Face3"}, {}};
    // With empty target names the curve drives the animator's own object: up to 1.2 at 0.1 s and
    // back to 1 at 0.2 s, long before the clip itself ends.
    hit.Curves.push_back(
        {CurveProperty::Scale, "", "", {{0.0f, 1.0f}, {0.1f, 1.2f}, {0.2f, 1.0f}}, false});
    AnimationClip lost{0.0f, false, {"Face3"}, {}};
    face.States = {
        {"Idle", idle, 1.0f}, {"Drag", drag, 1.0f}, {"Hit", hit, 1.0f}, {"Lost", lost, 1.0f}};
    // An empty source matches whichever state is current. The first flag holds a transition back
    // until the clip has ended, the second lets it enter the state it is already in, which Hit
    // needs to restart. "state 3" appears twice, but the opposite values of "end" let only one of
    // the two apply, so their order does not matter.
    face.Transitions = {
        {"", "Drag", "state 2", {{"end", false}}, false, false},
        {"", "Idle", "state 1", {{"end", false}}, false, false},
        {"", "Hit", "state 3", {{"end", false}}, false, true},
        {"", "Lost", "state 3", {{"end", true}}, false, false},
        {"Hit", "Drag", "", {{"drag", true}}, true, false},
        {"Hit", "Idle", "", {{"drag", false}}, true, false},
        {"Drag", "Idle", "", {{"drag", false}}, false, false},
        {"Lost", "Idle", "", {{"end", false}}, false, false},
    };
    c->Layers.push_back(face);
    return c;
}

class AnimatorTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("Sphere");
        animator = root->AddComponent<Animator>(FaceController());
        // Added after the animator, as a prefab builder does.
        for (const char* name : {"Face1", "Face2", "Face3"}) {
            GameObject::Create(name, root);
        }
        // Lets the animator find the faces created after it and pose them. The frame also counts
        // as time in Idle, which is why a later check on the state time adds FRAME.
        Step();
    }

    // Joins the names of all active children, so comparing with one name also proves that the
    // other faces are hidden: two visible faces would read "Face1Face2".
    std::string Shown() const {
        std::string shown;
        for (std::size_t i = 0; i < root->ChildCount(); ++i) {
            if (root->Child(i)->ActiveSelf()) {
                shown += root->Child(i)->Name();
            }
        }
        return shown;
    }

    GameObject* root = nullptr;
    Animator* animator = nullptr;
};

// One step of a sequence: change the parameters, run for the given time, then expect this state
// and these visible faces.
struct Action {
    std::function<void(Animator&)> Apply;
    double Seconds;  // to run afterwards
    const char* State;
    const char* Shown;
};

struct SequenceCase {
    const char* Name;
    std::vector<Action> Steps;
};

class AnimatorSequence : public AnimatorTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AnimatorSequence, FollowsTransitions) {
    // The controller names no default state, so the first one in its list is where it starts.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(Shown(), "Face1");
    int index = 0;
    for (const Action& a : GetParam().Steps) {
        a.Apply(*animator);
        RunSeconds(a.Seconds);
        EXPECT_EQ(animator->CurrentState(), a.State) << "step " << index;
        EXPECT_EQ(Shown(), a.Shown) << "step " << index;
        ++index;
    }
}

auto Trigger(const char* name) {
    // Captures the pointer, not the text. That works because the names are string literals, which
    // outlive the parameter list.
    return [name](Animator& a) { a.SetTrigger(name); };
}
auto Bool(const char* name, bool value) {
    return [name, value](Animator& a) { a.SetBool(name, value); };
}
// Applies both changes before the next frame, so the animator sees them together. With "state 2"
// in one frame and "drag" in a later one, Drag would fall back to Idle in between, because its way
// out needs nothing but "drag" being false.
auto Both(std::function<void(Animator&)> first, std::function<void(Animator&)> second) {
    return [first, second](Animator& a) {
        first(a);
        second(a);
    };
}
// For steps in which time alone should, or should not, change the state.
void Nothing(Animator&) {}

// The times are set around the hit clip of 1.1 s. In HitThenBack, one frame plus 0.9 s is about
// 0.92 s and still Hit; 0.3 s more makes about 1.22 s, past the end. The 2 s waits in Drag and
// Lost show that those states do not run out by themselves. In EndState the refused "state 1"
// stays pending, so it is reset before "end" is cleared and the return to Idle comes from the bool
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorSequence,
    ::testing::Values(
        // The idle loop: state 2 with drag, then drag off and state 1.
        SequenceCase{"IdleLoop",
                     {{Both(Trigger("state 2"), Bool("drag", true)), FRAME, "Drag", "Face2"},
                      {Nothing, 2.0, "Drag", "Face2"},
                      {Both(Bool("drag", false), Trigger("state 1")), FRAME, "Idle", "Face1"}}},
        // The drag bool alone ends the drag face.
        SequenceCase{"DragBoolGates",
                     {{Both(Trigger("state 2"), Bool("drag", true)), FRAME, "Drag", "Face2"},
                      {Bool("drag", false), FRAME, "Idle", "Face1"}}},
        // A hit shows the third face until its clip ends, then returns to idle.
        SequenceCase{"HitThenBack",
                     {{Trigger("state 3"), FRAME, "Hit", "Face3"},
                      {Nothing, 0.9, "Hit", "Face3"},
                      {Nothing, 0.3, "Idle", "Face1"}}},
        // Dragged while hit: the clip end leads to the drag face.
        SequenceCase{"HitWhileDragged",
                     {{Both(Bool("drag", true), Trigger("state 3")), FRAME, "Hit", "Face3"},
                      {Nothing, 1.2, "Drag", "Face2"}}},
        // Lost: "end" gates every way out until it is cleared.
        SequenceCase{"EndState",
                     {{Both(Bool("end", true), Trigger("state 3")), FRAME, "Lost", "Face3"},
                      {Nothing, 2.0, "Lost", "Face3"},
                      {Trigger("state 1"), FRAME, "Lost", "Face3"},
                      {Both([](Animator& a) { a.ResetTrigger("state 1"); }, Bool("end", false)),
                       FRAME, "Idle", "Face1"}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) {
        return std::string(info.param.Name);
    });

TEST_F(AnimatorTest, HitPulsesScaleAndRestoresIt) {
    root->GetTransform().SetLocalScale(1.0f);
    animator->SetTrigger("state 3");
    RunSeconds(0.1 + FRAME);  // the transition frame, then 0.1 s into the clip: the peak
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 1.2f, 0.02f);
    // About 0.4 s into the clip the curve is past its last key at 0.2 s and has to hold that key's
    // value of 1, although the state is still Hit.
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().x, 1.0f);
    // A second hit during the first restarts it (the transition may go to itself).
    animator->SetTrigger("state 3");
    RunSeconds(0.5);
    animator->SetTrigger("state 3");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Hit");
    // Half a second had passed in Hit, so a time near zero shows that the state was entered anew
    // and not just continued.
    EXPECT_LT(animator->StateTime(), 0.05f);
}

// A pile of idle spheres costs nothing per frame: at rest the animator re-poses nothing, so what
// other code does to a target meanwhile stands, and a late trigger still takes effect.
TEST_F(AnimatorTest, AtRestItWritesNothingYetALateTriggerStillPoses) {
    RunSeconds(1.0);
    // Changed from outside while the animator rests in Idle, whose clip has no scale curve. If it
    // wrote its pose each frame, this 2 would be overwritten.
    root->GetTransform().SetLocalScale(2.0f);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().x, 2.0f);
    EXPECT_NEAR(animator->StateTime(), 1.5f + FRAME, 0.02f);  // resting frames still count
    animator->SetTrigger("state 3");
    RunSeconds(0.1 + FRAME);
    EXPECT_EQ(animator->CurrentState(), "Hit");
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 1.2f, 0.02f);  // from the bound base, 1
    RunSeconds(1.2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Back to 1 and not 2: the base scale is the one bound at the start, and the value set from
    // outside is not taken over as a new base.
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Shown(), "Face1");
}

// Kept state across a disable: the frames it rested while enabled count, the disabled ones do
// not, and a bool set after it woke again still moves it.
TEST_F(AnimatorTest, KeptStateCountsOnlyTheFramesItRestedEnabled) {
    // Without this flag, going through a disable and enable would put the animator back to its
    // default state and parameters.
    animator->KeepStateOnDisable = true;
    animator->SetBool("drag", true);
    animator->SetTrigger("state 2");
    Step();
    ASSERT_EQ(animator->CurrentState(), "Drag");
    RunSeconds(0.5);
    animator->SetEnabled(false);
    RunSeconds(1.0);
    animator->SetEnabled(true);
    // Checked before any frame runs after enabling: the 0.5 s spent enabled is kept and the second
    // spent disabled is left out, where counting it would give about 1.5.
    EXPECT_NEAR(animator->StateTime(), 0.5f + FRAME, 0.02f);
    RunSeconds(0.5);
    EXPECT_NEAR(animator->StateTime(), 1.0f + FRAME, 0.02f);
    // No trigger is involved, so a resting animator has to notice a changed bool by itself and
    // evaluate its transitions again.
    animator->SetBool("drag", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(Shown(), "Face1");
}

TEST_F(AnimatorTest, ReactivationResetsStateAndParameters) {
    animator->SetBool("end", true);
    animator->SetTrigger("state 3");
    Step();
    ASSERT_EQ(animator->CurrentState(), "Lost");
    // Both calls come without a frame in between and the checks follow directly, so the reset has
    // to happen during the switching itself, including the visible face.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("end"));
    EXPECT_EQ(Shown(), "Face1");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTakesIt) {
    animator->SetBool("end", true);
    animator->SetTrigger("state 2");  // gated off by "end"
    // Many frames pass with the trigger set but blocked. It must not expire, since the same
    // trigger causes the change as soon as "end" is cleared.
    RunSeconds(0.5);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("end", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Drag");
    animator->ResetTrigger("state 1");
    animator->SetTrigger("state 3");
    // Taken back before any frame has seen it, so no hit follows. If the trigger had stayed set,
    // the next state would be Hit.
    animator->ResetTrigger("state 3");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");  // drag is false: Drag goes back to Idle
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredWithAWarning) {
    LogCapture log;
    animator->SetTrigger("state 9");
    animator->SetBool("jump", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // One warning for the trigger and one for the bool; the frame after them adds none.
    EXPECT_EQ(log.CountContaining("no parameter"), 2u);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheClip) {
    animator->SetTrigger("state 3");
    Step();
    Time::SetTimeScale(0.0f);
    // Longer than the clip of 1.1 s, so a clip running on unscaled time would already have left
    // Hit.
    RunSeconds(2.0);
    EXPECT_EQ(animator->CurrentState(), "Hit");
    Time::SetTimeScale(1.0f);
    // The clip carries on from where it stopped and passes its end within this time.
    RunSeconds(1.2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// A boss-like second layer: its picture shows once its weight reaches a half; its value curve
// blends by the weight.
TEST_F(AnimatorTest, LayerWeightGatesShownObjectsAndBlendsValues) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    // A curve with a single key is constant, so "mouth" is 1 from this layer at any time and the
    // test does not depend on how far the clip has run.
    base.States = {{"Calm",
                    {0.0f, false, {"Body"}, {{CurveProperty::Value, "", "mouth", {{0, 1}}, true}}},
                    1.0f}};
    AnimatorLayer damage;
    // Starts without influence: its object has to stay hidden and its value of 3 must not show.
    damage.Weight = 0.0f;
    damage.States = {
        {"Cracked",
         {0.0f, false, {"Cracks"}, {{CurveProperty::Value, "", "mouth", {{0, 3}}, true}}},
         1.0f}};
    controller->Layers = {base, damage};
    GameObject* boss = GameObject::Create("Boss");
    GameObject* body = GameObject::Create("Body", boss);
    GameObject* cracks = GameObject::Create("Cracks", boss);
    auto* a = boss->AddComponent<Animator>(controller);
    Step();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_FALSE(cracks->ActiveSelf());
    EXPECT_FLOAT_EQ(a->GetValue("mouth"), 1.0f);

    a->SetLayerWeight(1, 0.25f);
    Step();
    EXPECT_FALSE(cracks->ActiveSelf());
    // From 1 towards 3 by a quarter: 1 + (3 - 1) * 0.25 = 1.5. At a weight of a half the same sum
    // gives 2. The value moves with any weight, while the picture waits for the threshold.
    EXPECT_FLOAT_EQ(a->GetValue("mouth"), 1.5f);
    a->SetLayerWeight(1, 0.5f);
    Step();
    EXPECT_TRUE(cracks->ActiveSelf());
    EXPECT_TRUE(body->ActiveSelf());  // not controlled by the damage layer
    EXPECT_FLOAT_EQ(a->GetValue("mouth"), 2.0f);
    // For a name that no curve drives, the second argument comes back.
    EXPECT_FLOAT_EQ(a->GetValue("missing", -1.0f), -1.0f);
}

TEST(AnimatorControllerJson, ReadsTheControllerForm) {
    // Sets each field that is checked below to something other than a plain default, such as a
    // speed of 2 and a parameter that starts as true, so a field the reader skipped would be
    // noticed.
    constexpr const char* TEXT = R"({
      "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "ready", "type": "bool", "default": true}],
      "layers": [{"name": "Base", "default": "Stand",
        "states": [{"name": "Stand", "clip": {"show": ["Idle"]}},
                   {"name": "Jump", "speed": 2, "clip": {"length": 1, "show": ["Air"],
                     "curves": [{"property": "scale", "target": "Body", "keys": [[0, 1], [0.5, 1.3], [1, 1]]},
                                {"property": "value", "name": "mouth", "stepped": true, "keys": [[0, 0], [0.5, 2]]}]}}],
        "transitions": [{"to": "Jump", "trigger": "Jump", "conditions": [{"parameter": "ready", "value": true}]},
                        {"from": "Jump", "to": "Stand", "at_end": true}]}]})";
    const auto c = AnimatorController::FromJson(TEXT, "test");
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->Parameters.size(), 2u);
    EXPECT_EQ(c->Parameters[0].Type, AnimatorParameterType::Trigger);
    EXPECT_TRUE(c->Parameters[1].Default);
    ASSERT_EQ(c->Layers.size(), 1u);
    const AnimatorLayer& layer = c->Layers[0];
    EXPECT_EQ(layer.DefaultState, "Stand");
    ASSERT_EQ(layer.States.size(), 2u);
    const AnimatorState& jump = layer.States[1];
    EXPECT_FLOAT_EQ(jump.Speed, 2.0f);
    EXPECT_FLOAT_EQ(jump.Clip.Length, 1.0f);
    ASSERT_EQ(jump.Clip.Curves.size(), 2u);
    EXPECT_EQ(jump.Clip.Curves[0].Target, "Body");
    // Halfway between the keys (0, 1) and (0.5, 1.3), a straight blend gives 1.15.
    EXPECT_FLOAT_EQ(jump.Clip.Curves[0].Evaluate(0.25f), 1.15f);
    EXPECT_FLOAT_EQ(jump.Clip.Curves[1].Evaluate(0.4f), 0.0f);  // stepped
    // Past the last key the curve keeps that key's value; a blended curve would have read 1.6 at
    // 0.4 s instead of 0.
    EXPECT_FLOAT_EQ(jump.Clip.Curves[1].Evaluate(0.6f), 2.0f);
    ASSERT_EQ(layer.Transitions.size(), 2u);
    // The text gives no "from" here, which is read as an empty source and so matches any current
    // state.
    EXPECT_TRUE(layer.Transitions[0].From.empty());
    EXPECT_TRUE(layer.Transitions[1].AtEnd);
}

TEST(AnimatorControllerJson, MalformedTextGivesNothing) {
    // Empty text, text that is cut off, a wrong type for the layers, a state without a name, and a
    // parameter type other than trigger or bool. The last two are well-formed JSON, so the reader
    // has to check the content as well as the syntax.
    for (const char* text : {"", "{", R"({"layers": 3})", R"({"layers": [{"states": [{}]}]})",
                             R"({"parameters": [{"name": "x", "type": "float"}], "layers": []})"}) {
        LogCapture log;
        EXPECT_FALSE(AnimatorController::FromJson(text, "bad.json").has_value()) << text;
        // The source name passed in must appear in exactly one log line, so a broken file can be
        // found without a flood of messages.
        EXPECT_EQ(log.CountContaining("bad.json"), 1u) << text;
    }
}

TEST_F(AnimatorTest, ControllerFromJsonDrivesAnObject) {
    // Leaves out what may be left out: no default state, so the first one is used; no clip for
    // Stand; and no property on the curve, which then drives the scale. Its two equal keys keep
    // the factor at 2 for the whole clip.
    const auto c = AnimatorController::FromJson(
        R"({"parameters": [{"name": "Jump", "type": "trigger"}],
            "layers": [{"states": [{"name": "Stand"},
                                   {"name": "Jump", "clip": {"length": 0.5,
                                      "curves": [{"target": "Body", "keys": [[0, 2], [0.5, 2]]}]}}],
                        "transitions": [{"to": "Jump", "trigger": "Jump"}, {"from": "Jump", "to": "Stand", "at_end": true}]}]})",
        "mascot");
    ASSERT_TRUE(c.has_value());
    GameObject* mascot = GameObject::Create("Mascot");
    GameObject* body = GameObject::Create("Body", mascot);
    body->GetTransform().SetLocalScale(0.5f);
    auto* a = mascot->AddComponent<Animator>(std::make_shared<AnimatorController>(*c));
    a->SetTrigger("Jump");
    Step();
    EXPECT_EQ(a->CurrentState(), "Jump");
    // The curve multiplies the scale the object had when it was bound: 0.5 * 2 = 1. A curve that
    // replaced the scale would give 2.
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 1.0f);
    RunSeconds(0.6);
    EXPECT_EQ(a->CurrentState(), "Stand");
    // Stand has no curve for the body, so leaving Jump has to bring back the bound scale;
    // otherwise the last pose would stay.
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 0.5f);
}

}  // namespace
}  // namespace eng
