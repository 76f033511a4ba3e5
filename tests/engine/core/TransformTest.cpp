/*
 * Checks how local and world values of a transform follow from each other through its parents,
 * along with the quaternion and rounding helpers. The tests build small trees, write on one side,
 * local or world, and read the other. Results worked out by hand are compared within a tolerance,
 * while the pose-write test compares two identical trees for exact equality.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/GameObject.h"
#include "core/Math.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class TransformTest : public testing::EngineFixture {};

// Compares x and y only; a difference in z goes unnoticed.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(TransformTest, WorldPositionFollowsParentScaleRotationAndOffset) {
    GameObject* parent = GameObject::Create("p");
    parent->GetTransform().SetLocalPosition({10, 5});
    parent->GetTransform().SetLocalRotationZ(90);
    parent->GetTransform().SetLocalScale(2);
    GameObject* child = GameObject::Create("c", parent);
    child->GetTransform().SetLocalPosition({1, 0});
    // Scale, then turn, then offset: (1, 0) times 2 is (2, 0), turned by 90 degrees it is (0, 2),
    // and added to (10, 5) it gives (10, 7).
    ExpectNear(child->GetTransform().Position(), {10, 7});
    child->GetTransform().SetPosition({12, 5});
    // The same steps backwards: (12, 5) less (10, 5) is (2, 0), turned back it is (0, -2), and
    // halved it is (0, -1).
    ExpectNear(child->GetTransform().LocalPosition(), {0, -1});
    EXPECT_NEAR(child->GetTransform().RotationZ(), 90.0f, 1e-4f);
    Vector2 p =
        child->GetTransform().InverseTransformPoint(child->GetTransform().TransformPoint({3, 4}));
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
}

// A body's pose write after every step takes one walk up the parents, and must leave exactly what
// the separate calls leave: any other bit would look like a move on the next step.
TEST_F(TransformTest, WorldPoseWriteIsTheSeparateCallsToTheLastBit) {
    struct Case {
        const char* Name;
        int Depth;  // parents above the object
        bool Turned;
        bool Scaled;
        // Acts only on level 1, so it needs a Depth of at least 2. Together with Scaled it
        // flattens x alone and leaves y at 0.7.
        bool ZeroScale;
    };
    const Case cases[] = {{"root", 0, false, false, false},
                          {"offsets", 3, false, false, false},
                          {"turned", 2, true, false, false},
                          {"scaled", 2, false, true, false},
                          {"turned and scaled", 4, true, true, false},
                          {"a flat parent", 2, true, true, true},
                          {"deep", 11, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each call builds a fresh tree from the same numbers, so any difference between the two
        // bodies comes from the way the pose was written.
        auto build = [&c] {
            GameObject* parent = nullptr;
            for (int level = 0; level < c.Depth; ++level) {
                parent = GameObject::Create("Level", parent);
                Transform& t = parent->GetTransform();
                t.SetLocalPosition({0.3f * static_cast<float>(level) - 1.7f, 2.1f, 0.5f});
                t.SetLocalRotationZ(c.Turned ? 17.3f + 11.0f * static_cast<float>(level) : 0.0f);
                const float scale = c.ZeroScale && level == 1 ? 0.0f : 1.0f;
                t.SetLocalScale(c.Scaled ? Vector3{1.3f * scale, 0.7f, 1.0f}
                                         : Vector3{scale, scale, 1.0f});
            }
            GameObject* o = GameObject::Create("Body", parent);
            o->GetTransform().SetLocalPosition({0.25f, -0.5f, 3.0f});
            return o;
        };
        Transform& separate = build()->GetTransform();
        Transform& joined = build()->GetTransform();
        // The second round starts from the pose the first one left, not from the one the tree was
        // built with.
        for (Vector2 at : {Vector2{1.234567f, -7.654321f}, Vector2{-0.1f, 1e-3f}}) {
            const float degrees = -123.456f;
            const std::uint64_t before = Transform::Edits();
            separate.SetPosition({at.x, at.y, separate.LocalPosition().z});
            separate.SetRotationZ(degrees);
            const std::uint64_t separateEdits = Transform::Edits() - before;
            const Transform::WorldPose2D back = joined.SetWorldPose2D(at, degrees);
            // Edits counts across both trees, so the separate calls' share is taken off first. If
            // they add n, the joint write must add n too.
            EXPECT_EQ(Transform::Edits() - before - separateEdits, separateEdits);
            EXPECT_EQ(joined.LocalPosition(), separate.LocalPosition());
            EXPECT_EQ(joined.LocalRotationZ(), separate.LocalRotationZ());
            // Compared with the other tree and not with the requested pose, because under a flat
            // parent some world positions cannot be reached.
            EXPECT_EQ(back.Position, separate.Position().XY());
            EXPECT_EQ(back.RotationZ, separate.RotationZ());
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetLocalPosition({5, 5});
    a->GetTransform().SetLocalScale(0.5f);
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({1, 2});

    b->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(b->GetTransform().Position(), {1, 2});
    // Under a parent scaled by 0.5, keeping the world size of 1 takes a local scale of 2.
    EXPECT_NEAR(b->GetTransform().LossyScale().x, 1.0f, 1e-5f);

    GameObject* c = GameObject::Create("c");
    c->GetTransform().SetLocalPosition({1, 2});
    c->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(c->GetTransform().LocalPosition(), {1, 2});
    // With the local values kept, the parent now applies: 5 + 1 * 0.5 = 5.5 and 5 + 2 * 0.5 = 6.
    ExpectNear(c->GetTransform().Position(), {5.5f, 6});
    EXPECT_EQ(a->ChildCount(), 2u);
    c->GetTransform().SetParent(nullptr);
    EXPECT_EQ(a->ChildCount(), 1u);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivatesInHierarchy) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("item");
    item->GetTransform().SetParent(&hidden->GetTransform());
    // The object's own flag stays set; only the state combined with its parents turns off.
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_FALSE(item->ActiveInHierarchy());
}

TEST(QuaternionTest, ZAngleRoundTrips) {
    // The angles stay within half a turn either way, since a larger one would read back as its
    // equivalent in that range.
    for (float angle : {0.0f, 30.0f, -45.0f, 90.0f, 179.0f, -179.0f}) {
        Quaternion q = Quaternion::FromZDegrees(angle);
        EXPECT_NEAR(q.ZDegrees(), angle, 1e-3f) << angle;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

TEST(MathTest, RoundToIntHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // Rounding halves away from zero would turn 0.5 into 1 and 2.5 into 3, so those rows tell the
    // two rules apart.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace eng
