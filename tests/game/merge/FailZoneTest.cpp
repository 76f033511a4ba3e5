/*
 * Exercises the zone between the rim and its top edge, where a sphere that stays too long first
 * tints a line and then loses the game. Tests set a sphere's BurnTime by hand to give it an age,
 * then run physics steps, because contact with the zone is acted on there. Results are read from
 * the raised game-overs and from the colour of the line.
 */
#include <gtest/gtest.h>

#include <string>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "boot/TimeManager.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "merge/FailZoneView.h"
#include "merge/GameSession.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"
#include "render/SpriteRenderer.h"

namespace field_testing {
namespace {

class FailZoneTest : public FieldFixture {
  protected:
    // A sphere in play floating inside the "Finish" area, clear of the waiting sphere.
    SphereView* FloatInZone() {
        SphereView* view =
            field->Place(0, {-3.0f, (FieldLayout::RIM_Y + FieldLayout::ZONE_TOP_Y) * 0.5f});
        // Without gravity the sphere stays put, so its contact with the zone lasts for as many
        // steps as a test runs.
        view->_rb->SetGravityScale(0.0f);
        return view;
    }

    eng::Color LineColor() {
        return field->Mode().Field.Glass.FailZone->_renderers.front()->GetColor();
    }
    const FailZoneView& Zone() { return *field->Mode().Field.Glass.FailZone; }
};

struct InPlayCase {
    const char* Name;
    float BurnAgo;  // game-clock seconds since the sphere was put in play
    bool Lost;
};

// Takes the field from FailZoneTest and the parameter from WithParamInterface, since the fixture
// base is not itself parameterized.
class FailRuleTest : public FailZoneTest, public ::testing::WithParamInterface<InPlayCase> {};

TEST_P(FailRuleTest, TouchingTheZoneLosesOnlyOnceInPlayForTwoSeconds) {
    SphereView* view = FloatInZone();
    field->PhysicsSteps(2);
    ASSERT_TRUE(field->GameOvers().empty());

    // Exact binary fractions, so the difference is what the case says.
    TimeManager::Instance->CurrentTime = 10.0f;
    // An age of 2.0 gives 10 - 2 = 8 and loses, so the limit is inclusive; 1.9 gives about 8.1 and
    // does not lose.
    view->BurnTime = 10.0f - GetParam().BurnAgo;
    field->PhysicsSteps(1);

    EXPECT_EQ(!field->GameOvers().empty(), GetParam().Lost);
    if (GetParam().Lost) {
        EXPECT_EQ(field->GameOvers().front(), GameType::Default);
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, FailRuleTest,
                         ::testing::Values(InPlayCase{"JustDropped", 0.0f, false},
                                           InPlayCase{"OnePointNine", 1.9f, false},
                                           InPlayCase{"TwoSeconds", 2.0f, true},
                                           InPlayCase{"LongAgo", 30.0f, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FailZoneTest, TheLossIsRaisedAgainOnEveryStepWhileTheSphereStays) {
    SphereView* view = FloatInZone();
    // Puts the start far enough back that the sphere is over the limit from its first contact.
    view->BurnTime = -100.0f;
    field->PhysicsSteps(5);
    // A lower bound, so the test does not fix on which of the five steps the contact is first
    // reported.
    EXPECT_GE(field->GameOvers().size(), 3u);
    // The first raise opened the second-chance offer; the repeats change nothing.
    EXPECT_TRUE(field->Session().IsWaitState);
    EXPECT_EQ(field->Ads().Requests, 0);
}

TEST_F(FailZoneTest, DroppedSpheresFallThroughTheZoneWithoutLosing) {
    for (float x : {-3.0f, 0.0f, 3.0f, -1.5f, 1.5f}) {
        field->DropAt(x);
        field->Advance(0.5);
    }
    // With this wait even the last sphere has had 0.5 + 2.5 = 3 seconds since its drop, past the
    // two-second limit, so age without contact must not lose.
    field->Advance(2.5);
    EXPECT_TRUE(field->GameOvers().empty());
    EXPECT_EQ(LineColor(), Zone()._normalColor);
}

TEST_F(FailZoneTest, ALingeringSphereTintsTheLineUntilItLeaves) {
    SphereView* view = FloatInZone();
    field->PhysicsSteps(2);
    EXPECT_EQ(LineColor(), Zone()._normalColor)
        << "only a sphere in play longer than the delay warns";

    // One second is past the warning delay but short of the two-second loss, so the line changes
    // colour first.
    view->BurnTime = SphereView::Now() - 1.0f;
    field->PhysicsSteps(1);
    EXPECT_EQ(LineColor(), Zone()._dangerColor);

    // The sphere is moved out of the zone by hand; the physics steps that follow notice it and
    // restore the colour.
    view->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    field->PhysicsSteps(2);
    EXPECT_EQ(LineColor(), Zone()._normalColor);
}

TEST_F(FailZoneTest, StartingOrRestartingAGameResetsTheLine) {
    field->Mode().Field.Glass.FailZone->SetColor(Zone()._dangerColor);
    SessionsControl::OnRestart.Raise();
    EXPECT_EQ(LineColor(), Zone()._normalColor);
    // The first event already restored the colour, so it must be spoiled again for the second
    // event to prove anything.
    field->Mode().Field.Glass.FailZone->SetColor(Zone()._dangerColor);
    SessionsControl::OnStartSession.Raise(GameType::Default);
    EXPECT_EQ(LineColor(), Zone()._normalColor);
}

}  // namespace
}  // namespace field_testing
