/*
 * Checks two screen covers: one switched on and off through a static event, and one that plays an
 * opening animation while its caller waits. Both are assembled by hand from game objects, and time
 * moves only when a test steps the engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameObject.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "blockers/CloudBlocker.h"
#include "blockers/LoaderBlocker.h"
#include "support/EngineFixture.h"

namespace {

class BlockersTest : public eng::testing::EngineFixture {};

TEST_F(BlockersTest, TheLoaderBlockerCoversTheScreenOnlyWhileAsked) {
    eng::GameObject* root = eng::GameObject::Create("LoaderBlocker");
    root->SetActive(false);
    eng::GameObject* cover = eng::GameObject::Create("Blocker", root);
    auto* blocker = root->AddComponent<LoaderBlocker>();
    // The root is still inactive here, so the cover is wired before activation, which is expected
    // to hide it.
    blocker->_blocker = cover;
    root->SetActive(true);
    EXPECT_FALSE(cover->ActiveSelf());
    // Asked before the first frame: not missed.
    LoaderBlocker::OnSetBlockerState.Raise(true);
    Step();
    EXPECT_TRUE(cover->ActiveSelf());
    LoaderBlocker::OnSetBlockerState.Raise(false);
    EXPECT_FALSE(cover->ActiveSelf());
    eng::GameObject::DestroyImmediate(root);
    // The event is static and outlives the object, so destroying the blocker has to remove its
    // subscription as well.
    EXPECT_FALSE(LoaderBlocker::OnSetBlockerState.HasSubscribers());
}

TEST_F(BlockersTest, TheCloudCoverStartsItsAnimationAndLetsTheCallerGoOnAfter400Ms) {
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->Parameters.push_back({"Open", eng::AnimatorParameterType::Trigger, false});
    eng::AnimatorLayer layer;
    eng::AnimatorState hidden;
    hidden.Name = "Hidden";
    eng::AnimatorState open;
    open.Name = "Open";
    open.Clip.Length = 1.0f;
    layer.States = {hidden, open};
    eng::AnimatorTransition toOpen;
    toOpen.To = "Open";
    toOpen.Trigger = "Open";
    layer.Transitions = {toOpen};
    controller->Layers.push_back(layer);
    eng::GameObject* object = eng::GameObject::Create("Clouds");
    auto* animator = object->AddComponent<eng::Animator>(controller);
    auto* clouds = object->AddComponent<CloudBlocker>();
    clouds->_anim = animator;

    bool done = false;
    // The lambda captures nothing and takes its inputs as parameters, which are kept in the
    // coroutine frame; captures would be lost with the temporary lambda at the first suspension.
    [](CloudBlocker* blocker, bool& finished) -> eng::Task<void> {
        co_await blocker->Show();
        finished = true;
    }(clouds, done)
                                                     .Forget();
    // 0.35 s is short of the 400 ms wait and 0.45 s is past it, yet both lie well inside the
    // one-second clip, so the caller resumes while the clouds are still opening.
    RunSeconds(0.35);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FALSE(done);
    RunSeconds(0.1);
    EXPECT_TRUE(done);
}

}  // namespace
