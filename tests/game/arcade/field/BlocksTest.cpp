/*
 * Checks the things a sphere can hit in the arcade: wall blocks, a boss and the chest behind
 * glass, and the damage a merge deals. Most tests call GetDamage directly and then move the clock,
 * because hit points change at once while the text and cracks follow a little later. The suite
 * adds a count of block-destroyed events to the fixture, which shows that a break is announced
 * once.
 */
#include <string>

#include "ArcadeFixture.h"
#include "arcade/ArcadeBlock.h"
#include "arcade/ArcadePrefabs.h"
#include "arcade/Boss.h"
#include "arcade/Chest.h"
#include "render/Animator.h"
#include "render/TextRenderer.h"

namespace arcade_testing {
namespace {

class BlocksTest : public ArcadeFixture {
  protected:
    // Builds a block outside the level's wall, with no parent and at a fixed spot. A test that
    // needs another place moves it afterwards.
    ArcadeBlock& Block(int hp) {
        eng::GameObject* object = ArcadePrefabs::BuildBlock(nullptr);
        object->GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
        auto* block = object->GetComponent<ArcadeBlock>();
        block->SetData({hp, {0, 0}});
        return *block;
    }
    static int Cracks(const ArcadeBlock& block) {
        int n = 0;
        for (eng::GameObject* crack : block._cracks) {
            n += crack->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    int destroyed = 0;
    void SetUp() override {
        ArcadeFixture::SetUp();
        // The event carries no block, so the count covers every block broken during the test, the
        // level's own included.
        destroyedSubscription = GameArcade::OnBlockDestroy.Subscribe([this] { ++destroyed; });
    }
    void TearDown() override {
        // The handler captures this object and the event is static, so it has to be removed before
        // the fixture dies.
        GameArcade::OnBlockDestroy.Unsubscribe(destroyedSubscription);
        ArcadeFixture::TearDown();
    }
    eng::Event<>::SubscriptionId destroyedSubscription = 0;
};

TEST_F(BlocksTest, AHitShowsRedThenTheNewValueAndTheSecondBreaksTheBlockOnce) {
    ArcadeBlock& block = Block(5);
    // Watches the object without owning it, since the block reference must not be used once the
    // frame has removed it.
    eng::Ref<eng::GameObject> object(&block.GetGameObject());
    block.GetDamage(3.0f);
    // The value drops at once, 5 − 3 = 2, while the text keeps the old 5 in another colour until
    // 0.12 s have passed.
    EXPECT_EQ(block.CurrentHp(), 2);
    EXPECT_EQ(block._hpText->GetText(), "5");
    EXPECT_NE(block._hpText->GetColor(), eng::Color::White());
    field->Advance(0.12);
    EXPECT_EQ(block._hpText->GetText(), "2");
    EXPECT_EQ(block._hpText->GetColor(), eng::Color::White());
    EXPECT_EQ(log.Count("Damage 3", eng::LogLevel::Warning), 1u);
    // Three damage against the 2 left overshoots, yet the block breaks just once.
    block.GetDamage(3.0f);
    EXPECT_TRUE(block.IsDestroyed());
    EXPECT_EQ(destroyed, 1);
    field->Frames(1);
    EXPECT_FALSE(object) << "a broken block is removed at the end of the frame";
}

TEST_F(BlocksTest, DamageRoundsHalvesToEvenAndCracksFollowTheHitPointsLost) {
    struct Case {
        float damage;
        int hp;
        int cracks;
    };
    // Four cracks and 10 hit points: round(share × 3) cracks, 0.9 → 1, 1.5 → 2, 2.7 → 3.
    for (Case c : {Case{0.4f, 10, 0}, Case{2.5f, 8, 1}, Case{3.0f, 7, 1}, Case{5.0f, 5, 2},
                   Case{3.5f, 6, 1}, Case{9.0f, 1, 3}}) {
        ArcadeBlock& block = Block(10);
        block._cracks.push_back(eng::GameObject::Create("Crack4", &block.GetGameObject()));
        block._cracks.back()->SetActive(false);
        // Set again once the list has grown, so the block starts the case with all four cracks in
        // place.
        block.SetData({10, {0, 0}});
        block.GetDamage(c.damage);
        field->Advance(0.12);
        EXPECT_EQ(block.CurrentHp(), c.hp) << c.damage;
        EXPECT_EQ(Cracks(block), c.cracks) << c.damage;
        eng::GameObject::Destroy(&block.GetGameObject());
    }
}

TEST_F(BlocksTest, ABossShowsTheDamageBeforeEachHitAndItsBlockOnlyHides) {
    Boss* boss = Session()._bosses.at(0);
    boss->Configure(100);
    EXPECT_FLOAT_EQ(boss->GetTransform().LocalPosition().y, Boss::OFFSCREEN_Y);
    field->Advance(0.6);
    EXPECT_NEAR(boss->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    ArcadeBlock& block = *boss->_currentArcadeBlock;
    block.GetDamage(30.0f);
    EXPECT_FLOAT_EQ(boss->_currentAnimator->GetLayerWeight(1), 0.0f);
    block.GetDamage(30.0f);
    // The layer weight runs one hit behind: 60 of 100 are gone, but it shows the 30 lost before
    // this hit. The first hit therefore left it at 0.
    EXPECT_FLOAT_EQ(boss->_currentAnimator->GetLayerWeight(1), 0.3f);
    // Forty are left, so this hit beats the boss. The event is raised as for a wall block, but the
    // block is only hidden, so Configure can use it again.
    block.GetDamage(50.0f);
    EXPECT_FALSE(block.GetGameObject().ActiveSelf());
    EXPECT_FALSE(block.IsDestroyed());
    EXPECT_EQ(destroyed, 1);
    // Revived for the next boss level with fresh hit points.
    boss->Configure(40);
    EXPECT_TRUE(block.GetGameObject().ActiveSelf());
    EXPECT_EQ(boss->BossHP(), 40);
}

// The rays behind a beaten boss turn while its effect shows, and not before or after, so a boss
// waiting for its level keeps no tween running.
TEST_F(BlocksTest, ABeatenBossRaysTurnOnlyWhileTheEffectShows) {
    Boss* boss = Session()._bosses.at(0);
    ASSERT_NE(boss->_rays, nullptr);
    boss->Configure(10);
    field->Advance(1.0);
    EXPECT_FLOAT_EQ(boss->_rays->LocalRotationZ(), 0.0f);
    boss->HideBoss().Forget();
    field->Advance(1.0);
    EXPECT_NEAR(boss->_rays->LocalRotationZ(), 90.0f, 3.0f);  // a turn in four seconds
    field->Advance(2.2);                                      // the wait and the slide out
    EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
    // Read once the boss is hidden, whatever the angle is, so an equal value a second later shows
    // that the turning has stopped.
    const float stopped = boss->_rays->LocalRotationZ();
    field->Advance(1.0);
    EXPECT_FLOAT_EQ(boss->_rays->LocalRotationZ(), stopped);
}

TEST_F(BlocksTest, AChestTouchedByTwoSpheresIsTakenOnce) {
    StartLevel(0);
    eng::GameObject* window = ArcadePrefabs::BuildWindow(nullptr);
    window->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* chest = window->GetComponent<Chest>();
    eng::Ref<eng::GameObject> windowRef(window);
    // One sphere on each side of the chest, so both touch it within the same few steps and only
    // the first may take it.
    Place(2, {-0.2f, 0.1f});
    Place(3, {0.25f, -0.1f});
    field->PhysicsSteps(2);
    EXPECT_TRUE(chest->IsGetted);
    EXPECT_FALSE(chest->_glass->ActiveSelf());
    EXPECT_EQ(log.Count("Chest taken"), 1u);
    field->Advance(1.1);
    EXPECT_FALSE(windowRef);
    EXPECT_TRUE(Session()._chestViewTransform->Owner().Child(0)->ActiveSelf());
}

TEST_F(BlocksTest, AMergeHitsBlocksInEitherCircleAndTwiceInBoth) {
    StartLevel(0);
    // Removes the level's own wall, so the merge can reach only the two blocks built here.
    Session().ClearField();
    ArcadeBlock& near = Block(100);
    ArcadeBlock& far = Block(100);
    near.GetTransform().SetPosition({0.0f, -6.0f, 0.0f});
    // Its centre is about 2.4 from the right-hand sphere and 3.2 from the left-hand one.
    far.GetTransform().SetPosition({2.6f, -6.0f, 0.0f});
    // Two rank-1 spheres touching above the near block; the merge makes rank 2 (radius 1.6 ×
    // its scale), which reaches the far block from the right-hand sphere only.
    Place(1, {-0.45f, -4.95f});
    Place(1, {0.45f, -4.95f});
    field->PhysicsSteps(3);
    field->Advance(0.2);
    // Each circle that reaches a block deals 2 for the merged rank 2: the near block is in both
    // and ends at 96, the far one in a single circle and ends at 98.
    EXPECT_EQ(near.CurrentHp(), 100 - 2 * 2);
    EXPECT_EQ(far.CurrentHp(), 100 - 2);
}

}  // namespace
}  // namespace arcade_testing
