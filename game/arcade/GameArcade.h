#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arcade/ArcadeEvents.h"
#include "arcade/GenerateData.h"
#include "arcade/WindowData.h"
#include "async/Task.h"
#include "core/Event.h"
#include "core/Object.h"
#include "merge/BaseSession.h"
#include "persistence/SaveData.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class ArcadeBlock;
class Boss;
class CustomGrid;
class GameBalanceSettings;
class TutorBrain;
class ParticleHandler;
class TestBlockGenerator;
class WinArcadePanel;

// The arcade play session: the glass, spheres and merges of the endless game, but a numbered
// level to clear instead of a score. A normal level is a wall of blocks from the level's seed;
// every fifth level a boss. Clearing it opens the win panel; a lost level offers one second
// chance, then the fail panel.
class GameArcade : public BaseSession {
  public:
    static constexpr int BOSS_EVERY = 5;
    static constexpr int BOSS_WIN_DELAY_MS = 3000;
    // The last level index whose rules still hold exactly: a level's hit points are worked out
    // in single precision, which counts whole numbers only up to 2^24. The record holds no
    // level past it either.
    static constexpr int LAST_LEVEL = SaveData::MAX_LEVEL;

    // Raised by every destroyed block.
    static inline eng::Event<>& OnBlockDestroy = ArcadeEvents::OnBlockDestroy;
    // The effects of the arcade field, for the blocks.
    static inline ParticleHandler*& particleHandler = ArcadeEvents::particleHandler;
    // The session that started last (for the automation's arcade dump); null when none.
    static inline GameArcade* Current = nullptr;

    CustomGrid* _grid = nullptr;
    TestBlockGenerator* _blockGenerator = nullptr;
    WinArcadePanel* _winPanel = nullptr;
    // In the order boss levels use them.
    std::vector<Boss*> _bosses;
    eng::ui::Text* _currentLvlText = nullptr;
    // Completes the level at once (a designer's button; hidden in the game).
    // May be null.
    TutorBrain* _torBrain = nullptr;
    // The authored level list: a JSON array of seeds, one per normal level in play order.
    std::string _currentLvlAsset = "arcade/seeds.json";

    std::vector<int> seeds;
    int ViewLevel = 1;
    int DefaultLevel = 0;
    bool IsBoss = false;
    bool IsCompleted = false;
    std::vector<eng::Ref<ArcadeBlock>> CurrentBlocks;
    std::optional<::WindowData> WindowData;
    ::GenerateData GenerateData;

    // Number of authored seeds; the list is read on first use.
    int LVLCount() { return GetSeedsCount(); }
    int GetSeedsCount();
    // Selects level lvl (0-based) before the session starts.
    void SetLevel(int lvl, bool isBoss);
    // Builds and starts the selected level.
    void StartSession() override;
    void ConfigDefaultLevel();
    void ConfigBossLevel();
    // Hit points of the 1-based level number.
    int GetLvlHP(int lvl) const;
    // Index into _bosses for the current boss level.
    int GetBossId() const;
    // On every destroyed block: completes the level once nothing is left standing.
    void CheckCompleted();
    // Completes the current level once: reward, progress, then the win panel.
    void CompletedLevel();
    void Skiplvl();
    // Empties the glass and the block grid.
    void ClearField();
    void EndSession() override {}
    void Pause(bool pause) override {}
    void Restart() override {}
    bool IsArcade() const override { return true; }

    void OnDisable() override;
    void OnDestroy() override;

    // Level index lvl (0-based, shown as lvl + 1) is a boss level.
    static bool IsBossLevel(int lvl);
    // The index among the normal levels that selects the seed.
    static int DefaultLevelOf(int lvl);
    // Hit points of the 1-based level number lvl: a multiple of Multiplicity, the quotient
    // rounded half to even after single-precision arithmetic.
    static int LvlHpFor(const GameBalanceSettings& settings, int lvl);
    // Index of the boss for the 1-based level number; bosses repeat from the first after the last.
    static int BossIdFor(int viewLevel, int bossCount);

  protected:
    // The one second chance of the level (IsUseAttemptArcade), then the fail panel.
    SecondChance SecondChanceRules() const override;

  private:
    eng::Task<void> CompletedLevelAsync();
    void DestroyCurrentBlocks();

    bool _seedsLoaded = false;
    bool _listening = false;
};
