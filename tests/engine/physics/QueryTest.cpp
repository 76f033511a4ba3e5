/*
 * Checks which colliders a circle query finds, in what order, and how a collider behaves when its
 * shape cannot be built. One fixture lays out a ball, a box, a trigger, an edge, a polygon and an
 * inactive ball around the origin, and the tests ask for circles at chosen places. Apart from the
 * malformed polygons, no test here runs a step, so the queries have to find objects that were only
 * just created or moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "core/Log.h"

namespace eng {
namespace {

class QueryTest : public testing::PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        physics->SetGravity({0.0f, 0.0f});
        Ball("Ball", {0.0f, 0.0f});
        Block("Box", {2.0f, 0.0f}, {1.0f, 1.0f});
        GameObject* trigger = GameObject::Create("Trigger");
        trigger->GetTransform().SetPosition({0.0f, 2.0f});
        trigger->AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = BodyType::Kinematic});
        trigger->AddComponent<CircleCollider2D>(CircleCollider2DDef{.IsTrigger = true});
        GameObject* edge = GameObject::Create("Edge");
        edge->AddComponent<EdgeCollider2D>(
            EdgeCollider2DDef{.Points = {{-3.0f, -2.0f}, {3.0f, -2.0f}}});
        GameObject* poly = GameObject::Create("Poly");
        poly->GetTransform().SetPosition({-2.0f, 0.0f});
        poly->AddComponent<PolygonCollider2D>(
            PolygonCollider2DDef{.Points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}});
        // Lies within reach of some of the circles below, so it would turn up in their results if
        // inactive objects were not left out.
        Ball("Hidden", {0.3f, -1.6f})->SetActive(false);
    }

    // Keeps the order of the hits and any repeats, so comparing names also checks the sorting and
    // that nothing is found twice.
    static std::vector<std::string> Names(const std::vector<OverlapHit2D>& hits) {
        std::vector<std::string> names;
        for (const OverlapHit2D& h : hits) {
            names.push_back(h.Object->Name());
        }
        return names;
    }
};

struct QueryCase {
    const char* Name;
    Vector2 Center;
    float Radius;
    std::vector<std::string> Expected;  // nearest first
};

class CircleQueryTest : public QueryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(CircleQueryTest, FindsExactlyTheOverlappingColliders) {
    EXPECT_EQ(Names(Physics2D::CircleCastAll(GetParam().Center, GetParam().Radius)),
              GetParam().Expected);
}

// Worked distances: from (1.1, 0) the box's side is 0.4 away and the ball's rim 0.6, both within
// 0.7, box first. From (1.2, 0.8) the box's corner at (1.5, 0.5) is about 0.42 away, more than
// 0.35. A radius of zero finds nothing even at the centre of a ball, and neither does a centre
// that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Layout, CircleQueryTest,
    ::testing::Values(QueryCase{"InsideABall", {0.0f, 0.0f}, 0.1f, {"Ball"}},
                      QueryCase{"TwoAtOnceNearestFirst", {1.1f, 0.0f}, 0.7f, {"Box", "Ball"}},
                      // The bounds overlap the box's corner, the shapes do not.
                      QueryCase{"NearABoxCorner", {1.2f, 0.8f}, 0.35f, {}},
                      QueryCase{"NearASlantedSide", {-2.45f, 0.2f}, 0.2f, {}},
                      QueryCase{"InsideAPolygon", {-2.0f, 0.0f}, 0.1f, {"Poly"}},
                      QueryCase{"TriggersCount", {0.0f, 1.6f}, 0.2f, {"Trigger"}},
                      // "Hidden" overlaps this circle too, but its object is inactive.
                      QueryCase{"AcrossAnEdge", {0.0f, -1.9f}, 0.2f, {"Edge"}},
                      QueryCase{"EmptySpace", {5.0f, 5.0f}, 1.0f, {}},
                      QueryCase{"ZeroRadius", {0.0f, 0.0f}, 0.0f, {}},
                      QueryCase{
                          "NotANumber", {std::numeric_limits<float>::quiet_NaN(), 0.0f}, 1.0f, {}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.Name); });

TEST_F(QueryTest, EachHitCarriesItsColliderBodyAndObjectOnce) {
    // From the origin, the positions of Trigger, Box and Poly and the edge's line are all 2 away;
    // the shifted point gives them different distances and so a definite order.
    auto hits = Physics2D::OverlapCircleAll({0.1f, 0.3f}, 10.0f);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Ball", "Trigger", "Box", "Poly", "Edge"}));
    for (const OverlapHit2D& hit : hits) {
        SCOPED_TRACE(hit.Object->Name());
        EXPECT_EQ(hit.Collider, hit.Object->GetComponent<Collider2D>());
        // Null on both sides for an object without a body; the two checks after the loop show that
        // both kinds are among the hits.
        EXPECT_EQ(hit.Rigidbody, hit.Object->GetComponent<Rigidbody2D>());
    }
    EXPECT_NE(hits[0].Rigidbody, nullptr);
    EXPECT_EQ(hits[4].Rigidbody, nullptr);
}

TEST_F(QueryTest, SeesAnObjectWhereTheGameJustMovedIt) {
    world->Find("Box")->GetTransform().SetPosition({6.0f, 6.0f});
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({6.0f, 6.0f}, 0.1f)),
              std::vector<std::string>{"Box"});
    EXPECT_TRUE(Physics2D::OverlapCircleAll({2.0f, 0.0f}, 0.1f).empty());
}

TEST_F(QueryTest, ColliderFollowsTheWorldScaleAndTakesNoPartWhenScaledToNothing) {
    GameObject* ball = world->Find("Ball");
    auto* collider = ball->GetComponent<Collider2D>();
    ball->GetTransform().SetLocalScale(1.6f);  // radius 0.8
    // At x = 0.75 the point lies outside the unscaled radius of 0.5 and inside the scaled 0.8.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.75f, 0.0f}, 0.01f)),
              std::vector<std::string>{"Ball"});

    ball->GetTransform().SetLocalScale(0.0f);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.1f).empty());
    EXPECT_FALSE(collider->HasShape());

    // The shape comes back with the scale, so scaling to zero does not lose the collider's
    // definition.
    ball->GetTransform().SetLocalScale(1.0f);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.1f)),
              std::vector<std::string>{"Ball"});
    EXPECT_TRUE(collider->HasShape());
}

struct BadShapeCase {
    const char* Name;
    std::vector<Vector2> Points;
};

class BadPolygonTest : public testing::PhysicsFixture,
                       public ::testing::WithParamInterface<BadShapeCase> {};

TEST_P(BadPolygonTest, IsLoggedAndLeavesTheColliderWithoutAShape) {
    LogCapture capture;
    GameObject* o = GameObject::Create("Bad");
    o->AddComponent<Rigidbody2D>();
    auto* collider =
        o->AddComponent<PolygonCollider2D>(PolygonCollider2DDef{.Points = GetParam().Points});
    PhysicsSteps(5);
    // Still one after five steps: the error is reported once and not on each step.
    EXPECT_EQ(capture.CountContaining("Physics: a polygon collider needs 3 to 8 points"), 1u);
    EXPECT_FALSE(collider->HasShape());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 5.0f).empty());
}

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Two and nine points lie just outside the allowed 3 to 8. The other cases have three points but
// no area, or one coordinate that is not a number, and end in the same message.
INSTANTIATE_TEST_SUITE_P(
    Points, BadPolygonTest,
    ::testing::Values(
        BadShapeCase{"TwoPoints", {{0, 0}, {1, 0}}},
        BadShapeCase{
            "NinePoints",
            {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}}},
        BadShapeCase{"OnOneLine", {{0, 0}, {1, 1}, {2, 2}}},
        BadShapeCase{"SamePointThrice", {{1, 1}, {1, 1}, {1, 1}}},
        BadShapeCase{"NotANumber", {{0, 0}, {1, 0}, {NOT_A_NUMBER, 1}}}),
    [](const ::testing::TestParamInfo<BadShapeCase>& info) {
        return std::string(info.param.Name);
    });

TEST_F(QueryTest, EdgeWithTooFewPointsIsLoggedAndHasNoShape) {
    LogCapture capture;
    GameObject* o = GameObject::Create("BadEdge");
    auto* edge = o->AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.Points = {{0.0f, 5.0f}}});
    EXPECT_EQ(capture.CountContaining("Physics: an edge collider needs at least 2 points"), 1u);
    EXPECT_FALSE(edge->HasShape());
}

}  // namespace
}  // namespace eng
