#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"

namespace eng {
namespace {

// A sphere resting on another in a narrow glass, both asleep: whatever takes the lower one away
// must not leave the upper one hanging in the air.
class StackTest : public testing::PhysicsFixture {
  protected:
    void Build(BodyType lowerType) {
        Glass(0.51f, 6.0f);
        lower = Ball("Lower", {0.0f, 0.5f}, lowerType);
        upper = Ball("Upper", {0.0f, 1.5f});
        PhysicsSteps(150);
    }

    GameObject* lower = nullptr;
    GameObject* upper = nullptr;
};

struct WakeCase {
    const char* Name;
    BodyType LowerType;
    void (*TakeAway)(GameObject* lower);
    float RestsAt = 0.5f;  // the upper sphere's height once it has fallen
};

class WakeTest : public StackTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, UpperSphereFallsWhenTheLowerOneIsTakenAway) {
    Build(GetParam().LowerType);
    ASSERT_FALSE(Body(upper).IsAwake()) << "the stack should be asleep before the change";
    ASSERT_NEAR(upper->GetTransform().Position().y, 1.5f, 0.05f);

    GetParam().TakeAway(lower);
    PhysicsSteps(75);
    EXPECT_NEAR(upper->GetTransform().Position().y, GetParam().RestsAt, 0.05f);
}

void Retype(GameObject* o, BodyType t) {
    o->GetComponent<Rigidbody2D>()->SetType(t);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, WakeTest,
    ::testing::Values(
        WakeCase{"Deactivated", BodyType::Dynamic, [](GameObject* o) { o->SetActive(false); }},
        WakeCase{"MergedAway", BodyType::Dynamic,
                 [](GameObject* o) {
                     o->SetActive(false);
                     Retype(o, BodyType::Static);
                 }},
        WakeCase{"MadeStaticThenDeactivated", BodyType::Dynamic,
                 [](GameObject* o) {
                     Retype(o, BodyType::Static);
                     o->SetActive(false);
                 }},
        WakeCase{"MadeStaticThenMoved", BodyType::Dynamic,
                 [](GameObject* o) {
                     Retype(o, BodyType::Static);
                     o->GetTransform().SetPosition({5.0f, 5.0f});
                 }},
        // The sphere waiting at the spawn point, or one already removed from play.
        WakeCase{"StaticMoved", BodyType::Static,
                 [](GameObject* o) {
                     o->GetTransform().SetPosition({5.0f, 5.0f});
                 }},
        WakeCase{"StaticDeactivated", BodyType::Static, [](GameObject* o) { o->SetActive(false); }},
        // Shrinks in place: the contact goes on, the simulation would not wake it.
        WakeCase{"StaticShrunk", BodyType::Static,
                 [](GameObject* o) { o->GetTransform().SetLocalScale(0.5f); }, 1.25f},
        WakeCase{"Destroyed", BodyType::Dynamic, [](GameObject* o) { GameObject::Destroy(o); }},
        WakeCase{"DestroyedAtOnce", BodyType::Dynamic,
                 [](GameObject* o) { GameObject::DestroyImmediate(o); }},
        WakeCase{"NotSimulated", BodyType::Dynamic,
                 [](GameObject* o) { o->GetComponent<Rigidbody2D>()->SetSimulated(false); }},
        WakeCase{"BodyDisabled", BodyType::Dynamic,
                 [](GameObject* o) { o->GetComponent<Rigidbody2D>()->SetEnabled(false); }},
        WakeCase{"ColliderDisabled", BodyType::Dynamic,
                 [](GameObject* o) { o->GetComponent<Collider2D>()->SetEnabled(false); }},
        WakeCase{"ShrunkToNothing", BodyType::Dynamic,
                 [](GameObject* o) { o->GetTransform().SetLocalScale(0.0f); }},
        WakeCase{"MovedAway", BodyType::Dynamic,
                 [](GameObject* o) {
                     o->GetTransform().SetPosition({5.0f, 0.5f});
                 }}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.Name); });

TEST_F(StackTest, SphereSwitchedOffAsleepAndBackOnHigherUpFalls) {
    Build(BodyType::Dynamic);
    ASSERT_FALSE(Body(upper).IsAwake());
    upper->SetActive(false);
    upper->GetTransform().SetPosition({0.0f, 4.0f});
    upper->SetActive(true);
    PhysicsSteps(75);
    EXPECT_NEAR(upper->GetTransform().Position().y, 1.5f, 0.05f);
}

// The transform must hold the body's pose after every step: on the step the body falls asleep
// (its last, tiny motion), and again after the game wakes it between two steps.
TEST_F(StackTest, EveryStepLeavesTheTransformOnTheBodyThroughSleepAndWaking) {
    Glass(3.0f, 6.0f);
    GameObject* ball = Ball("Ball", {0.0f, 2.0f});
    auto stepUntilAsleep = [&](int most) {
        for (int i = 0; i < most && Body(ball).IsAwake(); ++i) {
            PhysicsSteps(1);
            const b2Vec2& p = Body(ball).NativeBody()->GetPosition();
            ASSERT_EQ(ball->GetTransform().Position().x, p.x) << "step " << i;
            ASSERT_EQ(ball->GetTransform().Position().y, p.y) << "step " << i;
        }
    };
    stepUntilAsleep(400);
    ASSERT_FALSE(Body(ball).IsAwake()) << "the ball should have come to rest";

    Body(ball).SetVelocity({2.0f, 0.0f});  // woken between steps, as the game does
    ASSERT_TRUE(Body(ball).IsAwake());
    stepUntilAsleep(400);
    EXPECT_FALSE(Body(ball).IsAwake());
    EXPECT_GT(ball->GetTransform().Position().x, 0.1f) << "the push moved it";
}

}  // namespace
}  // namespace eng
