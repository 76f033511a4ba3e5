/*
 * Runs the four boosters against a live field and checks what they do to the spheres, the points
 * and the log. Destroy, Upgrade and Reroll are mostly executed directly, which bypasses the
 * inventory, while most slime tests go through the call event so that counts change too. Spheres
 * are placed at computed heights, then time is advanced where physics or animation has to act. The
 * slime tests follow its whole life, from replacing the waiting sphere through the drop and the
 * swallowing to its removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "BoosterFixture.h"
#include "boosters/DestroyBooster.h"
#include "boosters/RerollBooster.h"
#include "boosters/SlimeBooster.h"
#include "boosters/SlimePrefab.h"
#include "boosters/SlimeSphere.h"
#include "boosters/UpgradeBooster.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "merge/BaseGameConfig.h"
#include "merge/FieldDump.h"
#include "merge/GameSession.h"
#include "merge/SphereData.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"

namespace field_testing {
namespace {

using Effects = BoosterFixture;

// GetNextData answers for the rank after the one it is given, hence rank - 1; rank 0 is looked up
// with -1.
float Radius(FieldHarness& field, int rank) {
    return field.Session().GetNextData(rank - 1)->Scale * FieldLayout::SPHERE_RADIUS;
}

// The centre sits one radius plus 0.01 above the floor, so the sphere starts just clear of it and
// has almost no way to fall.
SphereView* OnFloor(FieldHarness& field, int rank, float x) {
    return field.Place(rank, {x, FieldLayout::FLOOR_Y + Radius(field, rank) + 0.01f});
}

// Leaves the sphere inactive and static, the same state the Destroy test expects of a sphere that
// was taken, so later booster calls do not choose it.
void Remove(SphereView* view) {
    view->GetGameObject().SetActive(false);
    view->_rb->SetType(eng::BodyType::Static);
}

TEST_F(Effects, DestroyRemovesTheOnlySphereAndRefusesAnEmptyField) {
    SphereView* only = OnFloor(*field, 4, 0.0f);
    EXPECT_TRUE(boosters.Destroy->ExecuteBooster());
    EXPECT_FALSE(only->IsActive());
    EXPECT_TRUE(only->IsStatic());
    EXPECT_TRUE(log.Contains("Booster Destroy completed"));
    EXPECT_TRUE(field->PointsRaised().empty());
    // The waiting sphere is never a candidate.
    ASSERT_NE(field->Waiting(), nullptr);
    EXPECT_FALSE(boosters.Destroy->ExecuteBooster());
    EXPECT_NE(field->Waiting(), nullptr);
    EXPECT_EQ(log.Count("No available view to boost", eng::LogLevel::Error), 1u);
}

TEST_F(Effects, UpgradeNeverPicksTheTopRank) {
    SphereView* top = OnFloor(*field, 10, -2.4f);
    SphereView* small = OnFloor(*field, 3, 2.5f);
    // Five upgrades all have to land on the small sphere, taking it from 3 to 8. A single pick of
    // the top sphere would leave it short of that.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(boosters.Upgrade->ExecuteBooster());
    }
    EXPECT_EQ(top->Rank, 10);
    EXPECT_EQ(small->Rank, 8);
    EXPECT_TRUE(log.Contains("Booster Upgrade completed to rank 8"));
    // With only the top rank left in play there is no candidate, so the booster refuses and logs
    // an error.
    Remove(small);
    EXPECT_FALSE(boosters.Upgrade->ExecuteBooster());
    EXPECT_EQ(top->Rank, 10);
    EXPECT_EQ(log.Count("No available view to boost", eng::LogLevel::Error), 1u);
}

TEST_F(Effects, RerollKeepsARankWithinTwoOfItself) {
    struct Case {
        int Rank;
        std::set<int> Outcomes;
    };
    // The window of two ranks either way is cut off at the ends of the scale: 0 can give 0 to 2,
    // 10 can give 8 to 10, and 5 has the full 3 to 7. Staying at the same rank is a valid outcome.
    for (const Case& c : {Case{0, {0, 1, 2}}, Case{10, {8, 9, 10}}, Case{5, {3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.Rank);
        std::set<int> seen;
        // The set must match exactly, so there have to be enough draws to meet every outcome. If
        // five outcomes are equally likely, a given one is missed in 60 draws with a chance of
        // about 0.8^60, or 1.5 in a million.
        for (int i = 0; i < 60; ++i) {
            SphereView* view = OnFloor(*field, c.Rank, 0.0f);
            ASSERT_TRUE(boosters.Reroll->ExecuteBooster());
            seen.insert(view->Rank);
            // Takes the sphere out so that the next round has one candidate and a free spot at x
            // 0.
            Remove(view);
        }
        EXPECT_EQ(seen, c.Outcomes);
    }
}

TEST_F(Effects, RerolledSpheresStayWhereTheyLie) {
    SphereView* a = OnFloor(*field, 2, -3.0f);
    SphereView* b = OnFloor(*field, 7, 2.0f);
    const eng::Vector3 atA = a->GetTransform().Position();
    const eng::Vector3 atB = b->GetTransform().Position();
    ASSERT_TRUE(boosters.Reroll->ExecuteBooster());
    // No time passes between the reroll and this check, so any difference would come from the
    // booster itself and exact equality is fair.
    EXPECT_EQ(a->GetTransform().Position().x, atA.x);
    EXPECT_EQ(b->GetTransform().Position().x, atB.x);
    EXPECT_TRUE(a->IsActive() && b->IsActive());
}

// The slime swallows what it touches, one at a time; each pays three times its score, a seventh
// of it at the top rank.
TEST_F(Effects, EachSwallowPaysByTheSwallowedRank) {
    const std::vector<int> ranks = {0, 4, 9, 10};
    for (int rank : ranks) {
        SCOPED_TRACE(rank);
        const int score = field->Session().GetNextData(rank - 1)->Score;
        const std::size_t before = field->PointsRaised().size();
        SlimeSphere* slime = boosters.Slime->CurrentSphere();
        // A slime has three slots, so ranks 0, 4 and 9 fill the first one and rank 10 needs a
        // second. The slime is dropped at 3.5, well away from the spheres fed to it at -2.
        if (slime == nullptr) {
            ASSERT_TRUE(boosters.Slime->ExecuteBooster());
            slime = boosters.Slime->CurrentSphere();
            field->DropAt(3.5f);
            field->Advance(0.5);
        }
        ASSERT_NE(slime, nullptr);
        SphereView* view = field->Place(rank, {-2.0f, 0.0f});
        // Feeding the slime directly leaves contact out of the test, so just one swallow is paid
        // per round.
        slime->StartEatSphere(view).Forget();
        // Past the shrink of a full slime, so the next round makes a new one.
        field->Advance(1.7);
        ASSERT_EQ(field->PointsRaised().size(), before + 1);
        // The seventh is an integer division: a score of 100 would pay 14 at rank 10 and 300 at a
        // lower rank.
        EXPECT_EQ(field->PointsRaised().back(), rank == 10 ? score / 7 : score * 3);
    }
}

TEST_F(Effects, ASlimeSwallowsWhatItTouchesUntilItsSlotsAreFullThenLeaves) {
    Call(Booster::Slime);
    SlimeSphere* slime = boosters.Slime->CurrentSphere();
    ASSERT_NE(slime, nullptr);
    ASSERT_EQ(slime->SlotCount(), 3);
    // The session still names the ordinary sphere as current while the slime takes its place, but
    // that sphere is switched off.
    SphereView* waiting = field->Session().CurrentSphere();
    EXPECT_FALSE(waiting->IsActive());

    field->DropAt(0.0f);
    field->Advance(1.5);
    // The sphere put aside waits again; the slime rests on the floor.
    EXPECT_EQ(field->Waiting(), waiting);
    const float slimeX = slime->GetTransform().Position().x;
    std::vector<SphereView*> fed;
    std::vector<int> expected;
    for (int rank : {1, 3, 2}) {
        SCOPED_TRACE(rank);
        // Touching the slime's side, resting on the floor.
        const float r = Radius(*field, rank);
        const float side = fed.size() % 2 == 0 ? 1.0f : -1.0f;
        // Two circles resting on one floor have centres that differ in height by R - r, and they
        // touch when the centres are R + r apart. Taking 0.03 off makes them overlap, and
        // Pythagoras gives the sideways distance. With R 1 and r 0.5, reach is 1.47 and rise 0.5,
        // so the sphere goes about 1.38 to the side.
        const float reach = SlimePrefab::RADIUS + r - 0.03f;
        const float rise = SlimePrefab::RADIUS - r;
        SphereView* view =
            OnFloor(*field, rank, slimeX + side * std::sqrt(reach * reach - rise * rise));
        fed.push_back(view);
        expected.push_back(view->Score() * 3);
        field->Advance(0.2);
        EXPECT_EQ(slime->SwallowedCount(), static_cast<int>(fed.size()));
        // Early in the swallow the sphere is already counted and frozen, but still visible. The
        // field dump lists it last, with its place in the swallowing order: 1, 2, then 3.
        EXPECT_TRUE(view->IsActive());
        EXPECT_TRUE(view->IsStatic());
        const eng::Json dump = FieldDump::Capture(field->Control());
        EXPECT_EQ(dump["spheres"].back()["swallowed"], fed.size());
        field->Advance(1.0);
    }
    field->Advance(1.0);
    EXPECT_EQ(boosters.Slime->CurrentSphere(), nullptr);
    for (SphereView* view : fed) {
        EXPECT_FALSE(view->IsActive());
        // Swallowed spheres have to go back under the pool, not vanish with the slime they were
        // held by.
        EXPECT_EQ(view->GetTransform().Parent(), &field->Session().pool->GetTransform());
    }
    // Payment follows the feeding order, so the lists are compared unsorted.
    EXPECT_EQ(field->PointsRaised(), expected);
    EXPECT_EQ(field->Waiting(), waiting);
    // The whole slime costs one use, from 3 to 2, however many spheres it swallowed.
    EXPECT_EQ(Count(Booster::Slime), 2);
    // Gone, so a new one can be used.
    Call(Booster::Slime);
    EXPECT_NE(boosters.Slime->CurrentSphere(), nullptr);
}

TEST_F(Effects, TheSlimeLeavesTheNextWaitingSphereAlone) {
    Call(Booster::Slime);
    SlimeSphere* slime = boosters.Slime->CurrentSphere();
    SphereView* waiting = field->Session().CurrentSphere();
    field->DropAt(0.0f);
    field->Advance(0.25);
    // Held just under the spawn point, where the put-aside sphere comes back 400 ms after the drop.
    const eng::Vector3 spawn = field->Session()._tempSpawnPoint->Position();
    const float reach =
        SlimePrefab::RADIUS + waiting->SphereData->Scale * FieldLayout::SPHERE_RADIUS;
    // At a distance of reach the two would just touch; 0.05 higher, the slime overlaps the spot
    // where the waiting sphere appears. Without gravity or speed it stays there, so contact is
    // certain unless something pushes it.
    slime->GetTransform().SetPosition({spawn.x, spawn.y - reach + 0.05f, 0.0f});
    slime->_rb->SetGravityScale(0.0f);
    slime->_rb->SetVelocity({0.0f, 0.0f});
    field->Advance(1.5);
    EXPECT_EQ(slime->SwallowedCount(), 0);
    EXPECT_EQ(field->Waiting(), waiting);
    EXPECT_EQ(waiting->GetTransform().Parent(), field->Session()._tempSpawnPoint);
}

TEST_F(Effects, TheSlimeIsNeverPutInWhileASphereIsBeingDropped) {
    field->DropAt(0.0f);
    // Two frames leave the drop unfinished, which is the state in which a slime has to be refused
    // without using up a count.
    field->Frames(2);
    ASSERT_TRUE(field->Session().IsSpawnProcess());
    Call(Booster::Slime);
    EXPECT_EQ(boosters.Slime->CurrentSphere(), nullptr);
    EXPECT_EQ(Count(Booster::Slime), 3);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

}  // namespace
}  // namespace field_testing
