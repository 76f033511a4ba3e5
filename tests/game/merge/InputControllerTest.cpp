/*
 * Drives the aiming input through simulated touches and, where no touch is wanted, through direct
 * calls to its handlers. Dragging moves the spawn point between two clamps, and releasing or
 * tapping drops the waiting sphere there, after which it counts as in play. Frames run between
 * touch events so that each is handled before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "core/Transform.h"
#include "merge/GameSession.h"
#include "merge/InputController.h"
#include "merge/SphereView.h"
#include "render/Animator.h"
#include "ui/Button.h"
#include "ui/PointerEventData.h"

namespace field_testing {
namespace {

class InputControllerTest : public FieldFixture {
  protected:
    float SpawnX() { return field->Session()._tempSpawnPoint->Position().x; }
    float LeftWall() { return field->Aim()._leftClamp->Position().x; }
    float RightWall() { return field->Aim()._rightClamp->Position().x; }

    // Presses in the middle of the field and drags to `to` (staying down).
    void DragTo(eng::Vector2 to) {
        // The short first move lets the press become a drag before the second move carries the
        // finger to its target.
        field->TouchDown({0.0f, 0.0f});
        field->Frames(1);
        field->TouchMove({0.0f, -0.5f});
        field->Frames(1);
        field->TouchMove(to);
        field->Frames(1);
    }
};

struct AimCase {
    const char* Name;
    float FingerX;
    // Where the spawn point ends: -1 the left clamp, 1 the right clamp, 0 under the finger.
    int Clamped;
};

class AimTest : public InputControllerTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, TheSpawnPointFollowsTheFingerBetweenTheClampsAndDropsOnRelease) {
    DragTo({GetParam().FingerX, 2.0f});
    ASSERT_TRUE(field->Aim().IsDragging);
    // The clamps are read from the running field, so the fingers at -5.3 and 5.3 need only lie
    // beyond them; 1.5 lies between and is taken as it is.
    const float expected = GetParam().Clamped < 0
                               ? LeftWall()
                               : (GetParam().Clamped > 0 ? RightWall() : GetParam().FingerX);
    EXPECT_NEAR(SpawnX(), expected, 1e-4f);
    // Aiming alone must not drop anything; the sphere enters play on the release below.
    EXPECT_TRUE(field->InPlay().empty());

    field->TouchUp({GetParam().FingerX, 2.0f});
    field->Frames(2);
    EXPECT_FALSE(field->Aim().IsDragging);
    EXPECT_NEAR(SpawnX(), expected, 1e-4f);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Fingers, AimTest,
                         ::testing::Values(AimCase{"FarLeft", -5.3f, -1},
                                           AimCase{"FarRight", 5.3f, 1},
                                           AimCase{"Inside", 1.5f, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InputControllerTest, TheAimedSphereSquintsUntilReleased) {
    SphereView* waiting = field->Waiting();
    ASSERT_NE(waiting, nullptr);
    DragTo({-1.0f, 0.0f});
    // One more frame lets the animator go from the flag set by the drag into the matching state.
    field->Frames(1);
    EXPECT_TRUE(waiting->_anim->GetBool("drag"));
    EXPECT_TRUE(waiting->_anim->IsInState("Squint"));
    field->TouchUp({-1.0f, 0.0f});
    field->Frames(2);
    EXPECT_FALSE(waiting->_anim->GetBool("drag"));
}

// With no move between press and release no drag begins, so the tap itself has to set the spawn x
// and drop.
TEST_F(InputControllerTest, ATapMovesTheSpawnPointUnderTheFingerAndDrops) {
    field->TouchDown({2.0f, -3.0f});
    field->Frames(1);
    field->TouchUp({2.0f, -3.0f});
    field->Frames(2);
    EXPECT_NEAR(SpawnX(), 2.0f, 1e-4f);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

TEST_F(InputControllerTest, ATapDuringADragDoesNotDropASecondSphere) {
    DragTo({-2.0f, 0.0f});
    ASSERT_TRUE(field->Aim().IsDragging);
    // The button accepts the press, yet nothing may drop while the drag is running; the release
    // then drops exactly one.
    EXPECT_TRUE(field->Aim()._btn->Press());
    field->Advance(0.5);
    EXPECT_TRUE(field->InPlay().empty());
    field->TouchUp({-2.0f, 0.0f});
    field->Advance(0.5);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

TEST_F(InputControllerTest, BlockedInputIgnoresDragsButNotTaps) {
    // The block covers dragging: the spawn point stays at 0 and the release drops nothing. The
    // button still drops, so code that wants no drops at all cannot rely on this flag alone.
    field->Aim().SetBlockInputState(true);
    DragTo({-3.0f, 0.0f});
    field->TouchUp({-3.0f, 0.0f});
    field->Advance(0.5);
    EXPECT_FLOAT_EQ(SpawnX(), 0.0f);
    EXPECT_TRUE(field->InPlay().empty());

    EXPECT_TRUE(field->Aim()._btn->Press());
    field->Frames(1);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

TEST_F(InputControllerTest, WithoutATouchTheReleaseStillDropsWhereTheSpawnPointIs) {
    // The event data is empty and no finger is down, so there is nothing to follow and the spawn
    // point stays at its starting 0.
    field->Aim().OnBeginDrag({});
    field->Aim().OnDrag({});
    field->Aim().OnEndDrag({});
    field->Frames(1);
    EXPECT_FLOAT_EQ(SpawnX(), 0.0f);
    ASSERT_EQ(field->InPlay().size(), 1u);
}

TEST_F(InputControllerTest, WhileNotPlayingTheFingerIsNotFollowedButReleasesDrop) {
    // Unlike the block, this flag stops the following but not the drop: the spawn point stays at
    // 0, and the release still puts a sphere in play.
    field->Aim().IsPlaying = false;
    DragTo({3.0f, 0.0f});
    EXPECT_FLOAT_EQ(SpawnX(), 0.0f);
    field->TouchUp({3.0f, 0.0f});
    field->Frames(1);
    EXPECT_EQ(field->InPlay().size(), 1u);
}

}  // namespace
}  // namespace field_testing
