// The numbering, hit-point and boss rules of the arcade levels, shared by the session, the
// roadmap, the result panels and the level tools.
#include <cmath>

#include "arcade/GameArcade.h"
#include "arcade/WinArcadePanel.h"
#include "merge/GameBalanceSettings.h"

// Turns a level number into its kind, seed index, hit points, boss, coins and draws, using
// arithmetic alone with no stored state. Some functions take the 0-based index and others the
// 1-based number: index 4, shown as 5, is the first boss level.
bool GameArcade::IsBossLevel(int lvl) { return (lvl + 1) % BOSS_EVERY == 0 && lvl != 0; }

// Subtracts the boss levels already passed: index 3 stays 3, index 5 becomes 4 and index 10
// becomes 8.
int GameArcade::DefaultLevelOf(int lvl) { return lvl + 1 < 6 ? lvl : lvl - lvl / BOSS_EVERY; }

int GameArcade::LvlHpFor(const GameBalanceSettings& settings, int lvl) {
    const float n = static_cast<float>(lvl);
    const float f =
        std::fmod(n, settings.BossLevelFrequency) == 0.0f ? settings.BossMultiplier : 1.0f;
    const float raw = (settings.BaseHealthAmount + settings.HealthMultiplier * (n - 1.0f)) * f;
    const int multiplicity = settings.Multiplicity != 0 ? settings.Multiplicity : 1;
    const float q = raw / static_cast<float>(multiplicity);
    return multiplicity * static_cast<int>(std::nearbyint(q));
}

int GameArcade::BossIdFor(int viewLevel, int bossCount) {
    if (bossCount <= 0) {
        return -1;
    }
    // With 3 bosses, level 15 gives k 3 and index 2, level 20 wraps to index 0, and level 30 has
    // remainder 0, which means the last boss.
    const int k = viewLevel / BOSS_EVERY;
    if (k <= bossCount) {
        return k - 1;
    }
    const int r = k % bossCount;
    return (r == 0 ? bossCount : r) - 1;
}

int WinArcadePanel::CoinsFor(int lvl, bool boss) {
    // Integer division drops to whole tens: lvl 2 gives 15 / 10 * 10 + 50 = 60.
    const int coins = (5 * lvl + 5) / 10 * 10 + 50;
    return boss ? coins * 2 : coins;
}

int WinArcadePanel::DrawsFor(int lvl) {
    if (lvl + 1 < 2) {
        return 1;
    }
    const float root = std::sqrt(static_cast<float>(lvl + 1 - 1) / 10.0f);
    return static_cast<int>(std::nearbyint(root)) + 1;
}
