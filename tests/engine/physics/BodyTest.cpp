/*
 * Checks how a body and its transform drive each other and how a body answers mass, impulses and
 * forces. Static bodies take their pose from the transform and its parents, while moving bodies
 * write theirs back after a step. Most tests build a ball through the physics fixture and run
 * whole fixed steps of 0.02 s, so 50 steps are one second and distances can be worked out by hand.
 * Gravity is switched off wherever a push or a set velocity is to be measured alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace eng {
namespace {

class BodyTest : public testing::PhysicsFixture {};

class FixedCounter : public Component {
  public:
    void FixedUpdate() override { ++Count; }
    int Count = 0;
};

TEST_F(BodyTest, NoStepRunsWhileTheTimeScaleIsZero) {
    GameObject* ball = Ball("Ball", {0.0f, 5.0f});
    auto* counter = ball->AddComponent<FixedCounter>();
    Step(10);
    float y = ball->GetTransform().Position().y;
    std::int64_t steps = physics->StepCount();

    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(physics->StepCount(), steps);
    EXPECT_EQ(ball->GetTransform().Position().y, y);
    // Read after the paused second, so the later check measures the resumed half second by itself.
    int fixedUpdates = counter->Count;

    Time::SetTimeScale(1.0f);
    RunSeconds(0.5);
    // 0.5 s at 0.02 s a step makes 25 steps. Any more would mean that the second spent at time
    // scale zero was being caught up.
    EXPECT_EQ(physics->StepCount(), steps + 25);
    EXPECT_EQ(counter->Count, fixedUpdates + 25);
    EXPECT_LT(ball->GetTransform().Position().y, y);
}

struct TypeCase {
    const char* Name;
    BodyType Type;
    Vector2 ExpectedAfterOneSecond;  // from the origin, with a start velocity of (0, 1)
    // Zero demands an exact match, which the static body must meet because it may not move at all.
    float Tolerance;
};

class BodyTypeTest : public BodyTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(BodyTypeTest, MovesAsItsTypeSays) {
    GameObject* o = GameObject::Create("Body");
    o->AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = GetParam().Type, .Velocity = {0.0f, 1.0f}});
    o->AddComponent<CircleCollider2D>();
    // For the falling case, each step lowers the velocity by 9.81 * 0.02 = 0.1962 before moving
    // the body. Over 50 steps that gives 1 - 0.1962 * 0.02 * 1275, about -4.003, where the exact
    // parabola would give -3.905.
    PhysicsSteps(50);
    Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, GetParam().ExpectedAfterOneSecond.x, GetParam().Tolerance);
    EXPECT_NEAR(p.y, GetParam().ExpectedAfterOneSecond.y, GetParam().Tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BodyTypeTest,
    ::testing::Values(TypeCase{"Static", BodyType::Static, {0.0f, 0.0f}, 0.0f},
                      TypeCase{"KinematicIgnoresGravity", BodyType::Kinematic, {0.0f, 1.0f}, 0.01f},
                      // 1 - 9.81 / 2, and a little more from stepping
                      TypeCase{"DynamicFalls", BodyType::Dynamic, {0.0f, -4.0f}, 0.05f}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.Name); });

struct PoseCase {
    const char* Name;
    Vector3 ParentPosition;
    float ParentRotation;
};

class PoseWriteTest : public BodyTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseWriteTest, BodyWritesItsWorldPoseInUnitsAndDegreesToTheTransform) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition(GetParam().ParentPosition);
    parent->GetTransform().SetRotationZ(GetParam().ParentRotation);
    GameObject* o = GameObject::Create("Body", parent);
    // The local z of 3 is outside the 2D simulation and must survive each pose the body writes.
    o->GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    // Without angular damping, 90 degrees per second for one second is a quarter turn. The
    // velocity is in world axes: under the parent at (10, -4) turned by 30 degrees, the body must
    // end at (11, -4) with a rotation of 120, not drift along the parent's turned x axis.
    auto* body = o->AddComponent<Rigidbody2D>(
        Rigidbody2DDef{.AngularDamping = 0.0f, .Velocity = {1.0f, 0.0f}, .AngularVelocity = 90.0f});
    o->AddComponent<CircleCollider2D>();

    PhysicsSteps(50);
    Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, GetParam().ParentPosition.x + 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, GetParam().ParentPosition.y, 1e-3f);
    EXPECT_EQ(o->GetTransform().LocalPosition().z, 3.0f);
    EXPECT_NEAR(o->GetTransform().RotationZ(), GetParam().ParentRotation + 90.0f, 0.05f);
    EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Parents, PoseWriteTest,
                         ::testing::Values(PoseCase{"AtTheOrigin", {0.0f, 0.0f, 0.0f}, 0.0f},
                                           PoseCase{"MovedAndTurned", {10.0f, -4.0f, 0.0f}, 30.0f}),
                         [](const ::testing::TestParamInfo<PoseCase>& info) {
                             return std::string(info.param.Name);
                         });

// A static body follows a move of any of its parents, however deep it sits.
TEST_F(BodyTest, AStaticBodyFollowsAMoveOfItsTopParentAtAnyDepth) {
    for (int depth : {1, 5, 6, 7, 12}) {
        SCOPED_TRACE(depth);
        GameObject* top = GameObject::Create("Top");
        GameObject* parent = top;
        // Depth counts the ancestors of the ball: at 1 the loop makes nothing and the ball sits
        // directly below the top object, at 12 there are eleven levels in between.
        for (int level = 1; level < depth; ++level) {
            parent = GameObject::Create("Level", parent);
        }
        GameObject* ball = Ball("Ball", {0.0f, 2.0f}, BodyType::Static, 0.5f, parent);
        // Lets the body settle at its first pose, so the move that follows has to be noticed on a
        // body already in the simulation.
        PhysicsSteps(2);
        top->GetTransform().SetPosition({4.0f, 0.0f});
        PhysicsSteps(1);
        EXPECT_EQ(Body(ball).Position(), (Vector2{4.0f, 2.0f}));
        // Takes the levels and the ball along, so the next depth starts without leftovers.
        GameObject::DestroyImmediate(top);
    }
}

TEST_F(BodyTest, StaticBodyFollowsItsParentAndDropsFromThereWhenMadeDynamic) {
    GameObject* spawn = GameObject::Create("SpawnPoint");
    spawn->GetTransform().SetPosition({0.0f, 5.0f});
    GameObject* field = GameObject::Create("Field");
    GameObject* ball = Ball("Ball", {0.0f, 5.0f}, BodyType::Static, 0.5f, spawn);
    PhysicsSteps(10);

    spawn->GetTransform().SetPosition({3.0f, 5.0f});
    PhysicsSteps(1);
    EXPECT_EQ(Body(ball).Position(), (Vector2{3.0f, 5.0f}));

    spawn->GetTransform().SetPosition({-2.0f, 5.0f});
    // The spawn point has just moved and no step has run since. The new parent sits elsewhere, so
    // the ball has to keep its world position through the change of parent, and the body has to
    // report (-2, 5) without waiting for a step.
    ball->GetTransform().SetParent(&field->GetTransform());
    Body(ball).SetType(BodyType::Dynamic);
    EXPECT_EQ(Body(ball).Position(), (Vector2{-2.0f, 5.0f}));
    PhysicsSteps(25);
    EXPECT_NEAR(ball->GetTransform().Position().x, -2.0f, 1e-4f);
    // 25 steps are half a second, a drop of about 1.28 from y = 5, so 4 is passed with some room.
    EXPECT_LT(ball->GetTransform().Position().y, 4.0f);
}

// A body below a falling body rides along: each step starts by taking the pose the carrier's
// last step gave its transform, also once it was put there after the carrier began to fall.
TEST_F(BodyTest, ABodyBelowAFallingBodyRidesAlong) {
    for (bool placedLater : {false, true}) {
        SCOPED_TRACE(placedLater);
        GameObject* carrier = Ball("Carrier", {0.0f, 20.0f});
        GameObject* rider =
            Ball("Rider", {2.0f, 20.0f}, BodyType::Static, 0.5f, placedLater ? nullptr : carrier);
        PhysicsSteps(20);
        if (placedLater) {
            rider->GetTransform().SetParent(&carrier->GetTransform());
            PhysicsSteps(10);
        }
        for (int step = 0; step < 3; ++step) {
            // Read before the step, because the rider's body takes this pose when the step starts.
            // The body therefore trails the carrier's new position by one step, and comparing with
            // the transform after the step would be off by that much.
            const Vector2 carried = rider->GetTransform().Position().XY();
            PhysicsSteps(1);
            EXPECT_NEAR(Body(rider).Position().x, carried.x, 1e-4f);
            EXPECT_NEAR(Body(rider).Position().y, carried.y, 1e-4f);
        }
        // Guards against a rider that simply stays put: matching poses alone would also hold if
        // nothing fell.
        EXPECT_LT(Body(rider).Position().y, 19.5f);
        // The rider is a child of the carrier by now in both rounds, so this removes the two
        // together.
        GameObject::DestroyImmediate(carrier);
    }
}

struct MassCase {
    const char* Name;
    float Mass;
    float LaterMass;   // 0: keep
    float LaterScale;  // 0: keep
};

class MassTest : public BodyTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(MassTest, ImpulseChangesVelocityAtOnceByTheMassSet) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.0f});
    Rigidbody2D& body = Body(ball);
    body.SetMass(GetParam().Mass);
    // Puts the body through a step with the first mass, so a later mass or scale acts on a body
    // already simulated.
    PhysicsSteps(1);
    if (GetParam().LaterMass > 0.0f) {
        body.SetMass(GetParam().LaterMass);
    }
    if (GetParam().LaterScale > 0.0f) {
        // Resizing the circle changes its area. The mass set by hand must stay, instead of being
        // worked out again from the new shape.
        ball->GetTransform().SetLocalScale(GetParam().LaterScale);
        PhysicsSteps(1);  // the collider refits before the step
    }
    float mass = GetParam().LaterMass > 0.0f ? GetParam().LaterMass : GetParam().Mass;

    body.AddImpulse({1.0f, 0.0f});
    // No step lies between the push and this read, so the impulse has to act at once: at mass 2.2
    // it gives 1 / 2.2, about 0.4545.
    EXPECT_NEAR(body.Velocity().x, 1.0f / mass, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Masses, MassTest,
    ::testing::Values(MassCase{"RankZero", 0.2f, 0.0f, 0.0f}, MassCase{"RankTwo", 2.2f, 0.0f, 0.0f},
                      MassCase{"ChangedLater", 1.2f, 3.2f, 0.0f},
                      MassCase{"KeptWhenTheColliderGrows", 2.2f, 0.0f, 2.5f},
                      MassCase{"KeptWhenTheColliderShrinks", 2.2f, 0.0f, 0.3f}),
    [](const ::testing::TestParamInfo<MassCase>& info) { return std::string(info.param.Name); });

TEST_F(BodyTest, ForceActsOverOneStepOnly) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.0f});
    Rigidbody2D& body = Body(ball);
    body.SetMass(2.0f);
    PhysicsSteps(1);

    body.AddForce({4.0f, 0.0f});
    // Unlike an impulse, a force leaves the velocity alone until a step integrates it.
    EXPECT_EQ(body.Velocity().x, 0.0f);
    PhysicsSteps(1);
    // 4 / 2 * 0.02 = 0.04. The three further steps must leave it there; a force that stayed
    // applied would bring it to 0.16.
    EXPECT_NEAR(body.Velocity().x, 4.0f / 2.0f * Time::FIXED_DELTA, 1e-6f);
    PhysicsSteps(3);
    EXPECT_NEAR(body.Velocity().x, 4.0f / 2.0f * Time::FIXED_DELTA, 1e-6f);
}

TEST_F(BodyTest, PushesAreIgnoredByStaticAndUnsimulatedBodies) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* still = Ball("Still", {0.0f, 0.0f}, BodyType::Static);
    GameObject* off = Ball("Off", {3.0f, 0.0f});
    Body(off).SetSimulated(false);
    PhysicsSteps(1);
    for (GameObject* o : {still, off}) {
        Body(o).AddImpulse({5.0f, 0.0f});
        Body(o).AddForce({5.0f, 0.0f});
    }
    // Simulated again only after the pushes, so a force or impulse stored up in the meantime would
    // show as motion in the next ten steps.
    Body(off).SetSimulated(true);
    PhysicsSteps(10);
    EXPECT_EQ(still->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(off->GetTransform().Position().x, 3.0f);
}

TEST_F(BodyTest, SettingsMadeBeforeTheFirstActivationAreKept) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* holder = GameObject::Create("Pool");
    // Switched off before the ball is created below it, so type and mass are set while the ball
    // has not been active yet.
    holder->SetActive(false);
    GameObject* ball = Ball("Ball", {0.0f, 0.0f}, BodyType::Dynamic, 0.5f, holder);
    Body(ball).SetType(BodyType::Static);
    Body(ball).SetMass(4.0f);
    holder->SetActive(true);
    PhysicsSteps(1);
    EXPECT_EQ(Body(ball).Type(), BodyType::Static);

    Body(ball).SetType(BodyType::Dynamic);
    Body(ball).AddImpulse({2.0f, 0.0f});
    // 2 / 4 = 0.5: the mass set before activation also outlasts the time spent as a static body,
    // where it has no effect on motion.
    EXPECT_NEAR(Body(ball).Velocity().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace eng
