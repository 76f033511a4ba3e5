#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/Math.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class TransformTest : public testing::EngineFixture {};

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
    ExpectNear(child->GetTransform().Position(), {10, 7});
    child->GetTransform().SetPosition({12, 5});
    ExpectNear(child->GetTransform().LocalPosition(), {0, -1});
    EXPECT_NEAR(child->GetTransform().RotationZ(), 90.0f, 1e-4f);
    Vector2 p =
        child->GetTransform().InverseTransformPoint(child->GetTransform().TransformPoint({3, 4}));
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetLocalPosition({5, 5});
    a->GetTransform().SetLocalScale(0.5f);
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({1, 2});

    b->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(b->GetTransform().Position(), {1, 2});
    EXPECT_NEAR(b->GetTransform().LossyScale().x, 1.0f, 1e-5f);

    GameObject* c = GameObject::Create("c");
    c->GetTransform().SetLocalPosition({1, 2});
    c->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(c->GetTransform().LocalPosition(), {1, 2});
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
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_FALSE(item->ActiveInHierarchy());
}

TEST(QuaternionTest, ZAngleRoundTrips) {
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
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace eng
