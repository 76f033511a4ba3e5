/*
 * Follows the explosion extension from being handed out to going off and being cleaned up. The
 * hand-out tests move the engine clock and ask the controller directly, while the others attach an
 * explosion to a placed sphere and let the field run. Points raised, sphere states and log lines
 * then show which spheres the blast took. The parameterised cases vary the neighbours by rank and
 * distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoosterFixture.h"
#include "boosters/ExplodeEx.h"
#include "boosters/ExplodePrefab.h"
#include "boosters/ExtentionsController.h"
#include "core/Clock.h"
#include "core/Resources.h"
#include "field/FieldLayout.h"
#include "merge/FieldDump.h"
#include "merge/GameSession.h"
#include "merge/SphereData.h"
#include "merge/SphereView.h"
#include "persistence/SerializedSphereData.h"
#include "physics/Rigidbody2D.h"

namespace field_testing {
namespace {

using Extentions = BoosterFixture;

// The lookup answers for the rank after its argument, so rank - 1 yields the data of this rank.
float Radius(FieldHarness& field, int rank) {
    return field.Session().GetNextData(rank - 1)->Scale * FieldLayout::SPHERE_RADIUS;
}

// A sphere in play carrying a fresh explosion, as the session hands one to a waiting sphere.
SphereView* Carrier(FieldHarness& field, int rank, eng::Vector2 at) {
    auto* ex = eng::Resources::Instantiate(ExplodePrefab::NAME)->GetComponent<ExplodeEx>();
    SphereView* view = field.Place(rank, at);
    // The sphere is given its extension and the extension its sphere before ExecuteExtentions()
    // lights it, so both links exist once it burns.
    view->_sphereExtention = ex;
    ex->SetView(view);
    ex->ExecuteExtentions();
    return view;
}

TEST_F(Extentions, AKindIsHandedOutOnlyAfterItsCoolDown) {
    struct Step {
        double After;  // seconds of the clock since the step before
        bool HandedOut;
    };
    // The clock reads 1, 59, 61, 61, 120, 122 and 152 at the seven steps. The hand-out at 61
    // restarts the wait: 120 is 59 s later and still too soon, while 122 is 61 s later and
    // succeeds. The cool-down therefore ends somewhere above 59 s and no later than 61 s.
    const Step steps[] = {{1.0, false},  {58.0, false}, {2.0, true},  {0.0, false},
                          {59.0, false}, {2.0, true},   {30.0, false}};
    double clock = 0.0;
    for (const Step& step : steps) {
        eng::Clock::Advance(step.After);
        clock += step.After;
        SCOPED_TRACE(clock);
        ISphereExtention* ex = boosters.Extentions->GetRandomEx();
        EXPECT_EQ(ex != nullptr, step.HandedOut);
        if (ex != nullptr) {
            EXPECT_STREQ(ex->ExtentionName(), "Explode");
            // Nothing carries this instance, so the test has to destroy it itself.
            eng::GameObject::Destroy(&ex->GetGameObject());
        }
    }
}

TEST_F(Extentions, AnInstanceIsMadeWhereTheTemplateLies) {
    // Gets past the cool-down, as otherwise there would be no instance to look at.
    eng::Clock::Advance(61.0);
    ISphereExtention* ex = boosters.Extentions->GetRandomEx();
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->GetTransform().Parent(), nullptr);
    EXPECT_EQ(ex->GetTransform().Position().y,
              boosters.Extentions->_extxentions[0]->GetTransform().Position().y);
}

TEST_F(Extentions, TheCarrierBurnsAndNeverMergesWithItsTwin) {
    const float r = Radius(*field, 2);
    // The centres are 2r - 0.02 apart, so the two spheres of rank 2 overlap from the start, which
    // would normally make them merge.
    SphereView* carrier = Carrier(*field, 2, {-r + 0.01f, FieldLayout::FLOOR_Y + r + 0.01f});
    SphereView* twin = field->Place(2, {r - 0.01f, FieldLayout::FLOOR_Y + r + 0.01f});
    auto* ex = static_cast<ExplodeEx*>(carrier->_sphereExtention);
    EXPECT_TRUE(ex->IsBurning());
    EXPECT_TRUE(log.Contains("Execute explode"));
    int explode = 0;
    int plain = 0;
    const eng::Json dump = FieldDump::Capture(field->Control());
    for (const eng::Json& sphere : dump["spheres"]) {
        explode += sphere["extension"] == "Explode" ? 1 : 0;
        plain += sphere["extension"].is_null() ? 1 : 0;
    }
    EXPECT_EQ(explode, 1);
    EXPECT_EQ(plain, 2);  // the twin and the waiting sphere

    // Long enough for contact to be handled but too short for the explosion, so unchanged ranks
    // mean that the merge was held back.
    field->PhysicsSteps(3);
    EXPECT_EQ(carrier->Rank, 2);
    EXPECT_EQ(twin->Rank, 2);
    EXPECT_TRUE(carrier->IsActive() && twin->IsActive());
    field->Advance(0.5);
    // The explosion took both; each paid its own score, no merge paid anything.
    const int score = field->Session().GetNextData(1)->Score;
    // A merge would have raised points of its own; two plain scores of rank 2 show that there was
    // none.
    EXPECT_EQ(field->PointsRaised(), (std::vector<int>{score, score}));
    EXPECT_FALSE(carrier->IsActive());
    EXPECT_FALSE(twin->IsActive());
    EXPECT_FALSE(ex->IsBurning());
}

struct BlastCase {
    const char* Name;
    std::vector<int> Neighbours;  // ranks resting right of the carrier, touching in a row
    std::vector<int> FarAway;     // ranks far to the left, out of reach
};

// Joins the booster field to gtest parameters, so every case runs on a field of its own.
class Blast : public BoosterFixture, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, PaysTheScoreOfEverySphereItTakes) {
    const BlastCase& c = GetParam();
    const float r0 = Radius(*field, 0);
    SphereView* carrier = Carrier(*field, 0, {-1.0f, FieldLayout::FLOOR_Y + r0 + 0.3f});
    std::vector<SphereView*> near;
    // x is the right edge of the row so far. Each neighbour is centred at x + r - 0.02,
    // overlapping the last one by 0.02, and moves the edge on by 2r - 0.02. From an edge at 0, a
    // radius of 0.5 puts the centre at 0.48 and the next edge at 0.98.
    float x = -1.0f + r0;
    for (int rank : c.Neighbours) {
        const float r = Radius(*field, rank);
        near.push_back(field->Place(rank, {x + r - 0.02f, FieldLayout::FLOOR_Y + r + 0.01f}));
        x += 2.0f * r - 0.02f;
    }
    std::vector<SphereView*> far;
    for (int rank : c.FarAway) {
        // These lie three units left of the carrier and must survive the blast.
        far.push_back(field->Place(rank, {-4.0f, FieldLayout::FLOOR_Y + Radius(*field, rank)}));
    }
    field->Advance(0.8);

    // The carrier is taken by its own explosion and pays too, so its score is expected even when
    // it has no neighbours.
    std::vector<int> expected = {carrier->Score()};
    for (SphereView* view : near) {
        expected.push_back(view->Score());
        EXPECT_FALSE(view->IsActive());
    }
    for (SphereView* view : far) {
        EXPECT_TRUE(view->IsActive());
    }
    EXPECT_FALSE(carrier->IsActive());
    std::vector<int> paid = field->PointsRaised();
    // Sorting leaves the order of payment open but still compares the number of payments, so a
    // sphere paid twice would fail.
    std::sort(paid.begin(), paid.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paid, expected);
    EXPECT_EQ(log.CountContaining("Spheres to explode"), 1u);
    EXPECT_EQ(log.CountContaining("Direction ("), c.Neighbours.size());
}

// The middle case shows that a blast from rank 0 also takes a much higher rank, and the last one
// that it takes more than one neighbour.
INSTANTIATE_TEST_SUITE_P(Cases, Blast,
                         ::testing::Values(BlastCase{"Alone", {}, {3}},
                                           BlastCase{"HigherRankNeighbour", {6}, {1}},
                                           BlastCase{"TwoNeighbours", {1, 0}, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Extentions, AReusedSphereLosesItsBurningWithItsExtension) {
    SphereView* carrier = Carrier(*field, 1, {0.0f, 0.0f});
    auto* ex = static_cast<ExplodeEx*>(carrier->_sphereExtention);
    // The raw pointer would dangle once the extension is destroyed; the Ref turns false instead
    // and can be tested.
    eng::Ref<ExplodeEx> exRef(ex);
    field->Session().pool->ReturnAll();
    // Restoring one default entry right after emptying the field takes a sphere from the pool
    // again, which must come back without its old extension or the "Burning" child.
    field->Session().RestoreSpheres({{}});
    field->Frames(2);
    EXPECT_FALSE(exRef);
    EXPECT_EQ(carrier->GetGameObject().FindChild("Burning"), nullptr);
}

}  // namespace
}  // namespace field_testing
