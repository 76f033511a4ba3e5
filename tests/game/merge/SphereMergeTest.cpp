/*
 * Checks what two spheres do to each other on contact and what the removal of one does to its
 * neighbours. Spheres are placed by hand with radii from the game's config, then physics steps or
 * direct calls run the contact callbacks. Results are read from the views (rank, active, static)
 * and from the points, vibrations, sounds and particles the harness exposes. A touching pair
 * merges in its first physics step, so extensions, record flags and subscriptions have to be set
 * before that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "core/SettingsStore.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "merge/GameSession.h"
#include "merge/ISphereExtention.h"
#include "merge/ParticleHandler.h"
#include "merge/PoolHolder.h"
#include "merge/SessionsControl.h"
#include "merge/SphereCollider.h"
#include "merge/SphereView.h"
#include "merge/ScoreListner.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveData.h"
#include "physics/Collision2D.h"
#include "physics/Rigidbody2D.h"
#include "shell/panels/RewardBeforeEnd.h"

namespace field_testing {
namespace {

// Marks a sphere as carrying a special behaviour that does nothing.
class InertExtention : public ISphereExtention {
  public:
    bool ExecuteExtentions() override { return true; }
    void SetView(SphereView* view) override { View = view; }
    const char* ExtentionName() const override { return "Inert"; }
    SphereView* View = nullptr;
};

class SphereMergeTest : public FieldFixture {
  protected:
    // Ranks index Spheres in this config directly, so the tests follow a change of scores, scales
    // or radii without new numbers.
    const BaseGameConfig& Config() { return *field->Session()._config; }

    // Two spheres of one rank resting on the floor, just touching, left and right of x = 0.
    std::pair<SphereView*, SphereView*> PairOnFloor(int rank) {
        // The centres are 2r - 0.02 apart, a slight overlap that gives a contact in the very first
        // step. With r = 0.5 they sit at -0.49 and 0.49, which is 0.98 apart against a reach of
        // 1.0.
        const float r = RadiusOf(Config(), rank);
        const float y = FieldLayout::FLOOR_Y + r;
        return {field->Place(rank, {-r + 0.01f, y}), field->Place(rank, {r - 0.01f, y})};
    }

    // The sphere that first reported a contact, in either of the two.
    void WatchFirstContact(SphereView* a, SphereView* b) {
        // Both spheres are watched because the order of their callbacks is not fixed by the test.
        // Subscribe before stepping, or the contact that merges them goes unseen.
        for (SphereView* view : {a, b}) {
            view->OnSphereCollided.Subscribe([this, view](const eng::Collision2D& contact) {
                // ViewOf gives null for a collider that belongs to no sphere, so contact with the
                // floor is passed over. Once first is set, later contacts leave it alone.
                if (first == nullptr && SphereCollider::ViewOf(contact.OtherCollider) != nullptr) {
                    first = view;
                }
            });
        }
    }

    SphereView* first = nullptr;
};

TEST_F(SphereMergeTest, TheSphereWhoseContactCallbackRunsFirstSurvivesWhereItIs) {
    auto [a, b] = PairOnFloor(1);
    WatchFirstContact(a, b);
    const float startA = a->GetTransform().Position().x;
    const float startB = b->GetTransform().Position().x;

    field->PhysicsSteps(1);

    // Without this stop a missing contact would leave first null, and the lines below would
    // dereference it.
    ASSERT_NE(first, nullptr);
    SphereView* survivor = first;
    SphereView* absorbed = survivor == a ? b : a;
    EXPECT_TRUE(survivor->IsActive());
    EXPECT_EQ(survivor->Rank, 2);
    EXPECT_FALSE(absorbed->IsActive());
    EXPECT_TRUE(absorbed->IsStatic());
    // The absorbed sphere keeps its old rank; only the survivor moves up, from 1 to 2.
    EXPECT_EQ(absorbed->Rank, 1);
    // Stays on its own side: not moved to the midpoint.
    EXPECT_NEAR(survivor->GetTransform().Position().x, survivor == a ? startA : startB, 0.05f);
    // The points are those of the rank that merged, 1, and not of the rank it became. Comparing
    // the whole list also proves they were raised once.
    EXPECT_EQ(field->PointsRaised(), std::vector<int>{Config().Spheres[1].Score});
    EXPECT_EQ(field->Vibrations(), 1);
    EXPECT_TRUE(field->Mode().Field.Particles->IsPlaying(0));
    EXPECT_TRUE(IsSounding(field->Audio(), "sfx_Up") || IsSounding(field->Audio(), "sfx_Up2"));

    // The grown sphere settles as one: no further merge, no further points.
    field->Advance(1.0);
    EXPECT_EQ(field->PointsRaised().size(), 1u);
    EXPECT_EQ(survivor->GetTransform().LocalScale().x, Config().Spheres[2].Scale);
}

TEST_F(SphereMergeTest, SecondCallbackOfTheSameContactFindsItsPartnerGone) {
    // The spheres are 6 units apart, so physics makes no contact of its own and the two callbacks
    // below are the only ones.
    SphereView* a = field->Place(0, {-3.0f, 0.0f});
    SphereView* b = field->Place(0, {3.0f, 0.0f});
    eng::Collision2D fromA;
    fromA.ThisCollider = a->GetComponent<SphereCollider>();
    fromA.OtherCollider = b->GetComponent<SphereCollider>();
    eng::Collision2D fromB;
    // The second contact mirrors the first, as an engine reports one touch to both bodies, each
    // seeing itself as ThisCollider.
    fromB.ThisCollider = fromA.OtherCollider;
    fromB.OtherCollider = fromA.ThisCollider;

    a->OnCollisionStay2D(fromA);
    // No step runs between the calls, so b has to notice by itself that it was absorbed a moment
    // ago. Otherwise a would be lost too, or points raised twice.
    b->OnCollisionStay2D(fromB);

    EXPECT_EQ(a->Rank, 1);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(field->PointsRaised().size(), 1u);
}

TEST_F(SphereMergeTest, TwoTopRankSpheresBothLeaveWithTheCelebration) {
    // Rank 10 is the top, so there is nothing to grow into: neither sphere survives, yet the
    // points for rank 10 are raised once for the pair.
    auto [a, b] = PairOnFloor(10);
    field->PhysicsSteps(1);

    for (SphereView* view : {a, b}) {
        EXPECT_FALSE(view->IsActive());
        EXPECT_TRUE(view->IsStatic());
    }
    EXPECT_EQ(field->PointsRaised(), std::vector<int>{Config().Spheres[10].Score});
    EXPECT_TRUE(IsSounding(field->Audio(), "sfx_Win"));
    EXPECT_TRUE(field->Mode().Field.Particles->IsPlaying(4));
    EXPECT_TRUE(field->InPlay().empty());
}

// OnLeft and OnRight say which sphere of the pair carries an extension. One carrier is enough to
// stop the merge, whichever side it is on, hence both single cases beside the double one.
struct ExtentionCase {
    const char* Name;
    bool OnLeft;
    bool OnRight;
};

class ExtentionMergeTest : public SphereMergeTest,
                           public ::testing::WithParamInterface<ExtentionCase> {};

TEST_P(ExtentionMergeTest, ASphereWithAnExtentionNeverMergesNorIsAbsorbed) {
    auto [a, b] = PairOnFloor(2);
    for (auto [view, carries] :
         {std::pair{a, GetParam().OnLeft}, std::pair{b, GetParam().OnRight}}) {
        if (carries) {
            view->_sphereExtention =
                eng::GameObject::Create("Extention")->AddComponent<InertExtention>();
        }
    }
    // Plain touching pairs merge within one physics step, so a full second leaves ample time for a
    // wrong merge to show.
    field->Advance(1.0);
    for (SphereView* view : {a, b}) {
        EXPECT_TRUE(view->IsActive());
        EXPECT_EQ(view->Rank, 2);
    }
    EXPECT_TRUE(field->PointsRaised().empty());
}

INSTANTIATE_TEST_SUITE_P(Carriers, ExtentionMergeTest,
                         ::testing::Values(ExtentionCase{"Left", true, false},
                                           ExtentionCase{"Right", false, true},
                                           ExtentionCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SphereMergeTest, DifferentRanksRestTogetherWithoutMerging) {
    // The small sphere starts 3 units above the floor at the same x as the large one, so it falls
    // onto it and the two do touch.
    SphereView* small = field->Place(0, {0.0f, FieldLayout::FLOOR_Y + 3.0f});
    SphereView* large = field->Place(3, {0.0f, FieldLayout::FLOOR_Y + RadiusOf(Config(), 3)});
    field->Advance(2.0);
    EXPECT_TRUE(small->IsActive());
    EXPECT_TRUE(large->IsActive());
    // Ranks 0 and 3 add up to 3; growth of either would raise the sum.
    EXPECT_EQ(small->Rank + large->Rank, 3);
    EXPECT_TRUE(field->PointsRaised().empty());
}

// Pops counts both events of the test: one for the merge and one for the forced removal, so 2 when
// vibration is allowed and 0 when it is not.
struct VibroCase {
    const char* Name;
    bool IsVibro;
    int Pops;
};

class VibrationTest : public SphereMergeTest, public ::testing::WithParamInterface<VibroCase> {};

TEST_P(VibrationTest, MergeAndForcedRemovalPopOnlyWhenTheRecordAllowsIt) {
    field->Record().IsVibro = GetParam().IsVibro;
    PairOnFloor(1);
    field->PhysicsSteps(1);
    SphereView* lone = field->Place(0, {-3.5f, 0.0f});
    // With false the removal is finished when the call returns, which is why the next line can
    // check it without advancing time.
    lone->ForceDeactivate(false).Forget();
    EXPECT_FALSE(lone->IsActive());
    EXPECT_EQ(field->Vibrations(), GetParam().Pops);
}

INSTANTIATE_TEST_SUITE_P(Record, VibrationTest,
                         ::testing::Values(VibroCase{"On", true, 2}, VibroCase{"Off", false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SphereMergeTest, ForcedRemovalWaitsWhenAskedAndPlaysTheRemovalEffect) {
    SphereView* view = field->Place(2, {2.0f, -2.0f});
    view->ForceDeactivate(true).Forget();
    field->Frames(3);
    // With true the sphere outlives the first three frames and goes within the next 0.1 s, so
    // callers must not treat it as gone right after the call.
    EXPECT_TRUE(view->IsActive());
    field->Advance(0.1);
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(view->IsStatic());
    EXPECT_TRUE(field->Mode().Field.Particles->IsPlaying(1));
    EXPECT_TRUE(IsSounding(field->Audio(), "sfx_Up2"));
}

TEST_F(SphereMergeTest, ForcedUpgradeTurnsTheSphereIntoTheNextRankInPlace) {
    SphereView* view = field->Place(4, {1.0f, -5.0f});
    // The argument is the present rank, not the wanted one: passing 4 yields 5. Unlike a merge,
    // this raises no points.
    view->ForceUpdateSphere(view->Rank);
    EXPECT_EQ(view->Rank, 5);
    EXPECT_FLOAT_EQ(view->Score(), Config().Spheres[5].Score);
    EXPECT_TRUE(view->IsActive());
    EXPECT_TRUE(field->PointsRaised().empty());
    // The top rank has no next: nothing changes.
    SphereView* top = field->Place(10, {-2.0f, 3.0f});
    top->ForceUpdateSphere(top->Rank);
    EXPECT_EQ(top->Rank, 10);
}

// Whatever takes a sphere out from under a sleeping one must not leave it hanging in the air.
struct RemovalCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the case list cannot capture; what they need
    // comes in through the two arguments.
    void (*Remove)(FieldHarness& field, SphereView* lower);
};

class NoHangingTest : public SphereMergeTest, public ::testing::WithParamInterface<RemovalCase> {
  protected:
    // Resting on the floor or on a sphere in play below it.
    bool Supported(const SphereView* view) {
        const eng::Vector2 p = view->GetTransform().Position().XY();
        const float r = RadiusOf(Config(), view->Rank);
        // The 0.05 slack here and below allows for the small gaps and overlaps of resting bodies.
        if (p.y - r <= FieldLayout::FLOOR_Y + 0.05f) {
            return true;
        }
        for (const SphereView* other : field->InPlay()) {
            const eng::Vector2 q = other->GetTransform().Position().XY();
            // Only a sphere with a lower centre counts as support. Touching one that lies higher
            // does not hold anything up.
            if (other != view && q.y < p.y &&
                eng::Vector2::Distance(p, q) <= r + RadiusOf(Config(), other->Rank) + 0.05f) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(NoHangingTest, TheSphereAboveFallsOnceTheOneBelowIsGone) {
    // A small sphere on the floor with a larger one balanced on top of it.
    const float r0 = RadiusOf(Config(), 0);
    // Ranks 0 and 2 differ, so the pile cannot merge while it settles. The upper sphere starts
    // 0.01 above contact.
    SphereView* lower = field->Place(0, {0.0f, FieldLayout::FLOOR_Y + r0});
    SphereView* upper =
        field->Place(2, {0.0f, FieldLayout::FLOOR_Y + 2.0f * r0 + RadiusOf(Config(), 2) + 0.01f});
    field->Advance(3.0);
    // Physics does not move a sleeping body, so a removal that fails to wake the upper sphere
    // would leave it in place. If it were still awake, it would fall anyway and the test would
    // prove nothing.
    ASSERT_FALSE(upper->_rb->IsAwake()) << "the pile should be asleep before the removal";
    ASSERT_TRUE(lower->IsActive());
    const float before = upper->GetTransform().Position().y;

    GetParam().Remove(*field, lower);
    // Two seconds cover the fall and also the delayed removal of the SecondChance case, where the
    // lower sphere is still there when Remove returns.
    field->Advance(2.0);

    ASSERT_FALSE(lower->IsActive());
    EXPECT_LT(upper->GetTransform().Position().y, before - 0.3f);
    EXPECT_TRUE(Supported(upper));
}

INSTANTIATE_TEST_SUITE_P(
    Removals, NoHangingTest,
    ::testing::Values(RemovalCase{"ForcedRemoval",
                                  [](FieldHarness&, SphereView* lower) {
                                      lower->ForceDeactivate(false).Forget();
                                  }},
                      RemovalCase{"AbsorbedByMerge",
                                  [](FieldHarness& field, SphereView* lower) {
                                      // A partner far away takes it in and survives there.
                                      field.Place(0, {3.0f, 0.0f})->MergeSpheres(lower);
                                  }},
                      RemovalCase{"SecondChance",
                                  [](FieldHarness& field, SphereView*) {
                                      // Two in play: the chance removes one, the lower rank.
                                      field.Ads().Answer = AdvertisementStatus::Completed;
                                      SessionsControl::OnGameOver.Raise(GameType::Default);
                                      field.SecondChance().ViewAD();
                                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Coins and a running score near the int limit stop at the limit after a merge instead of
// wrapping to a negative value, and the stored record holds the limit.
TEST_F(SphereMergeTest, CoinsAndScoreAtTheLimitSaturateAfterAMerge) {
    // Only 7 coins are left to the limit of 2147483647, and the score set below leaves 47 points.
    field->Record().Coins = 2147483640;
    eng::SettingsStore::Instance().SetString("ScoreRuntime", "2147483600");
    // The score is read from the settings store here, so the string has to be written first.
    field->Score().SetCurrentScore();
    ASSERT_EQ(field->Score().Score(), 2147483600);
    // The first pair brings both totals to the limit; the second merges with nothing left to add
    // and must leave them there.
    for (float x : {-4.0f, 4.0f}) {
        const float r = RadiusOf(Config(), 9);  // a high rank pays more than is left
        const float y = FieldLayout::FLOOR_Y + r;
        SphereView* a = field->Place(9, {x - r + 0.01f, y});
        SphereView* b = field->Place(9, {x + r - 0.01f, y});
        field->PhysicsSteps(2);
        ASSERT_FALSE(a->IsActive() && b->IsActive());
        EXPECT_EQ(field->Record().Coins, INT32_MAX);
        EXPECT_EQ(field->Score().Score(), INT32_MAX);
    }
    // Loading into a fresh SaveData checks what was stored, apart from the record held in memory.
    SaveData stored;
    ASSERT_TRUE(LocalSave::TryLoad(LocalSave::FileName, stored));
    EXPECT_EQ(stored.Coins, INT32_MAX);
}

}  // namespace
}  // namespace field_testing
