#pragma once

class GameBalanceSettings;

// The arcade play session: a numbered level to clear, a wall of blocks from the level's seed or,
// every fifth level, a boss.
class GameArcade {
  public:
    static constexpr int BOSS_EVERY = 5;

    // Level index lvl (0-based, shown as lvl + 1) is a boss level.
    static bool IsBossLevel(int lvl);
    // The index among the normal levels that selects the seed.
    static int DefaultLevelOf(int lvl);
    // Hit points of the 1-based level number lvl: a multiple of Multiplicity, the quotient
    // rounded half to even after single-precision arithmetic.
    static int LvlHpFor(const GameBalanceSettings& settings, int lvl);
    // Index of the boss for the 1-based level number; bosses repeat from the first after the last.
    static int BossIdFor(int viewLevel, int bossCount);
};
