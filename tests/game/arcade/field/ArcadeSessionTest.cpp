/*
 * Plays arcade levels on the fixture's field and checks how they end and what follows: the stored
 * progress, the panels and the next start. A test starts a level, ends it by breaking blocks,
 * damaging the boss, skipping or losing, then advances the clock so that delays and panel
 * transitions can run. Level indices count from 0 while ViewLevel and the hit point rule count
 * from 1, so index 4 is level 5, the first boss.
 */
#include <algorithm>

#include "ArcadeFixture.h"
#include "arcade/ArcadeAssets.h"
#include "arcade/ArcadeBlock.h"
#include "arcade/Boss.h"
#include "arcade/CustomGrid.h"
#include "arcade/TestBlockGenerator.h"
#include "core/Random.h"
#include "merge/GameBalanceSettings.h"
#include "merge/SphereData.h"
#include "physics/CircleCollider2D.h"
#include "render/Camera.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace arcade_testing {
namespace {

class ArcadeSessionTest : public ArcadeFixture {};

TEST_F(ArcadeSessionTest, ANormalLevelIsItsSeedsWallAndCompletesOnceWithoutDelay) {
    StartLevel(0);
    std::string error;
    const std::vector<PatternData> patterns = *ArcadeAssets::LoadPatterns(error);
    // The expected wall is computed apart from the session, from the same patterns, seed and hit
    // points. The seed is looked up by index 0 but the hit points by shown level 1.
    const int seed = Session().seeds.at(0);
    const int hp = GameArcade::LvlHpFor(GameBalanceSettings::Shared(), 1);
    const LevelLayout layout = TestBlockGenerator::Layout(
        patterns, seed, hp, TestBlockGenerator::DEFAULT_PATTERNS_MAX_COUNT);
    std::vector<ArcadeBlock*> blocks = Standing();
    // Fatal on a mismatch, because the loop below indexes the layout by the standing blocks'
    // positions.
    ASSERT_EQ(blocks.size(), layout.Blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->CurrentData(), layout.Blocks[i]);
        const eng::Vector3 cell = Session()._grid->CellPosition(layout.Blocks[i].pose);
        EXPECT_NEAR(blocks[i]->GetTransform().LocalPosition().x, cell.x, 1e-4f);
        EXPECT_NEAR(blocks[i]->GetTransform().LocalPosition().y, cell.y, 1e-4f);
    }
    EXPECT_EQ(Session().WindowData.has_value(), layout.Window.has_value());
    // The grid holds one window entry when the layout has a window, and none otherwise.
    EXPECT_EQ(Session()._grid->Window.size(), layout.Window ? 1u : 0u);
    EXPECT_EQ(Session()._currentLvlText->GetText(), "1 lvl");

    const int coins = Record().Coins;
    // Every block breaks in one frame: completion runs once.
    for (ArcadeBlock* block : blocks) {
        block->DestroyBlock();
    }
    field->Frames(1);
    EXPECT_TRUE(Session().IsCompleted);
    EXPECT_EQ(Record().CurrentLevel, 1);
    EXPECT_EQ(Record().CompletedLevels, std::vector<int>{0});
    EXPECT_EQ(Record().Coins, coins + 50);
    // The log line is counted because a second completion in the same frame would show here, as
    // well as in the coins.
    EXPECT_EQ(log.Count("Completed level", eng::LogLevel::Warning), 1u);
    // Less than the three seconds a boss level waits, so a delay wrongly applied to a normal level
    // would fail here.
    field->Advance(0.6);
    EXPECT_TRUE(win->IsOpen);
}

TEST_F(ArcadeSessionTest, ABossLevelOpensTheWinPanelThreeSecondsAfterTheBossFalls) {
    StartLevel(4);
    // Level 5 is the first boss level, so it uses the boss at position 0.
    Boss* boss = Session()._bosses.at(0);
    EXPECT_TRUE(Standing().empty());
    ASSERT_TRUE(boss->GetGameObject().ActiveSelf());
    EXPECT_EQ(boss->BossHP(), GameArcade::LvlHpFor(GameBalanceSettings::Shared(), 5));
    // Damage equal to the full hit points brings the boss down in one hit.
    boss->_currentArcadeBlock->GetDamage(static_cast<float>(boss->BossHP()));
    // The skip button pressed during the boss's exit changes nothing.
    Session().Skiplvl();
    // At 2.5 s the panel is still closed and the effect shows; at 3.7 s its object is active; at
    // 4.3 s it counts as open. ActiveSelf turns true before IsOpen has to, which leaves time for
    // the opening transition.
    field->Advance(2.5);
    EXPECT_FALSE(win->IsOpen);
    EXPECT_TRUE(boss->_vfx->ActiveSelf());
    field->Advance(1.2);
    EXPECT_TRUE(win->GetGameObject().ActiveSelf());
    field->Advance(0.6);
    EXPECT_TRUE(win->IsOpen);
    EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
    EXPECT_EQ(Record().CompletedLevels, std::vector<int>{4});
    EXPECT_EQ(Record().CurrentLevel, 5);
    EXPECT_EQ(log.Count("Completed level", eng::LogLevel::Warning), 1u);
}

TEST_F(ArcadeSessionTest, ALevelPastTheListIsPlayableAndARetryKeepsTheSpentChance) {
    // Ten past the seed count, so the list has no entry for this index.
    const int past = static_cast<int>(Session().GetSeedsCount()) + 10;
    // Set before the start, so the test also shows that neither starting nor retrying the level
    // gives the chance back.
    Record().IsUseAttemptArcade = true;
    StartLevel(past);
    const std::size_t first = Standing().size();
    EXPECT_GT(first, 0u);
    // A lost level with its chance spent goes straight to the fail panel.
    Session().BeforeEndCall();
    field->Advance(0.6);
    EXPECT_TRUE(fail->IsOpen);
    EXPECT_FALSE(field->SecondChance().IsOpen);
    EXPECT_FALSE(arcade.Field.Root->ActiveSelf());

    const int startsBefore = arcadeStarts;
    // Retry runs on over several frames; the result is dropped here and the clock moved below
    // carries it through.
    fail->Retry().Forget();
    field->Advance(0.7);
    EXPECT_EQ(arcadeStarts, startsBefore + 1);
    EXPECT_EQ(Session().ViewLevel, past + 1);
    // Searched rather than compared whole, because the list has not been cleared since SetUp.
    EXPECT_TRUE(std::find(requested.begin(), requested.end(), UIState::Game) != requested.end());
    EXPECT_TRUE(Record().IsUseAttemptArcade);
    EXPECT_TRUE(arcade.Field.Root->ActiveSelf());
}

TEST_F(ArcadeSessionTest, ReturningFromTheFailPanelLeavesTheFieldForTheNextStart) {
    StartLevel(1);
    Place(2, {0.0f, 0.0f});
    fail->Open().Forget();
    field->Advance(0.6);
    fail->Return().Forget();
    field->Advance(0.6);
    EXPECT_EQ(requested.back(), UIState::Roadmap);
    int inPlay = 0;
    // The sphere waiting to be dropped is active in the pool too, but static, so only the placed
    // one counts. Finding it and the wall shows that Return clears nothing itself.
    for (SphereView* view : Session().pool->GetAllActiveObjects()) {
        inPlay += view->IsStatic() ? 0 : 1;
    }
    EXPECT_EQ(inPlay, 1);
    EXPECT_FALSE(Standing().empty());
}

}  // namespace
}  // namespace arcade_testing

namespace arcade_testing {
namespace {

TEST_F(ArcadeSessionTest, NextOnTheWinPanelStartsTheFollowingLevelAndTheRoadmapStaysAChoice) {
    // Level index 3 leads to the boss of level 5, which must start as a boss level.
    StartLevel(3);
    // Skipping completes the level as a win: the stored index goes from 3 to 4.
    Session().Skiplvl();
    field->Advance(0.6);
    ASSERT_TRUE(win->IsOpen);
    ASSERT_EQ(Record().CurrentLevel, 4);
    const int startsBefore = arcadeStarts;
    // Emptied so that the exact comparison below sees only what the press asks for: the game, with
    // no stop at the roadmap.
    requested.clear();
    ASSERT_TRUE(win->_nextBtn->Press());
    // A second press during the curtain starts nothing more.
    win->_nextBtn->Press();
    field->Advance(0.7);
    EXPECT_EQ(arcadeStarts, startsBefore + 1);
    EXPECT_EQ(Session().ViewLevel, 5);
    EXPECT_TRUE(Session().IsBoss);
    EXPECT_EQ(requested, std::vector<UIState>{UIState::Game});
    EXPECT_FALSE(win->IsOpen);
    EXPECT_TRUE(arcade.Field.Root->ActiveSelf());

    Session().Skiplvl();
    // Covers the three seconds after a boss and the panel's opening.
    field->Advance(3.8);
    ASSERT_TRUE(win->IsOpen);
    requested.clear();
    ASSERT_TRUE(win->_roadmapBtn->Press());
    field->Advance(0.7);
    EXPECT_EQ(requested, std::vector<UIState>{UIState::Roadmap});
    // Same count as after Next: going to the roadmap starts no session.
    EXPECT_EQ(arcadeStarts, startsBefore + 1);
}

}  // namespace
}  // namespace arcade_testing

namespace arcade_testing {
namespace {

// Counts the spheres already released. The waiting one is active but static, so two dropped and
// one waiting give 2.
int ArcadeInPlay(GameArcade& session) {
    int inPlay = 0;
    for (SphereView* view : session.pool->GetAllActiveObjects()) {
        inPlay += view->IsStatic() ? 0 : 1;
    }
    return inPlay;
}

TEST_F(ArcadeSessionTest, TheChestSlotStaysAboveTheAimingStripAndATapOnItDropsNothing) {
    // Level 2 has a chest behind glass.
    StartLevel(1);
    field->Advance(0.5);
    // Aimed as far left as the glass lets it go.
    field->TouchDown({0.0f, -2.0f});
    field->Frames(1);
    // Far beyond the wall, so the aim stops at its leftmost limit.
    field->TouchMove({-20.0f, -2.0f});
    field->Frames(2);
    SphereView* waiting = Session().CurrentSphere();
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(waiting->IsStatic());
    auto* collider = waiting->GetComponent<eng::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    const eng::Vector2 scale = waiting->GetTransform().LossyScale();
    // The strip the biggest sphere that can wait sweeps: ranks 1 to 5.
    const float biggest = Session().GetNextData(3)->Scale / waiting->SphereData->Scale;
    const float radius = collider->Radius() * std::max(scale.x, scale.y) * biggest;
    const eng::Vector3 centre = waiting->GetTransform().Position();
    const float screenHeight = 1920.0f;
    // ScreenOf measures down from the top and the canvas rectangle up from the bottom, so y is
    // flipped: 300 becomes 1620.
    const float stripTop = screenHeight - field->ScreenOf({centre.x, centre.y + radius}).y;
    const float stripBottom = screenHeight - field->ScreenOf({centre.x, centre.y - radius}).y;

    auto* slot = Session()._chestViewTransform->Owner().GetComponent<eng::ui::RectTransform>();
    ASSERT_TRUE(slot->GetGameObject().ActiveInHierarchy());
    const eng::Rect rect = slot->CanvasRect();
    // The slot may lie wholly above or wholly below the strip, and touching edges pass; an overlap
    // fails.
    EXPECT_TRUE(rect.y >= stripTop || rect.y + rect.height <= stripBottom)
        << "slot " << rect.y << ".." << rect.y + rect.height << ", strip " << stripBottom << ".."
        << stripTop;
    field->TouchUp({-20.0f, -2.0f});
    field->Advance(1.0);
    // Taken after the aimed sphere has been released and a second has passed, so the tap below is
    // judged against a settled count.
    const int dropped = ArcadeInPlay(Session());

    // A tap on the slot itself.
    const eng::Vector3 at = field->Camera().ScreenToWorldPoint(
        {rect.x + 0.5f * rect.width, screenHeight - (rect.y + 0.5f * rect.height)});
    field->TouchDown({at.x, at.y});
    field->Frames(1);
    field->TouchUp({at.x, at.y});
    field->Advance(1.0);
    EXPECT_EQ(ArcadeInPlay(Session()), dropped);
}

}  // namespace
}  // namespace arcade_testing
