// The numbering, hit-point and boss rules of the arcade levels, shared by the session, the
// roadmap, the result panels and the level tools.
#include <cmath>

#include "arcade/GameArcade.h"
#include "arcade/LevelReward.h"
#include "core/Random.h"
#include "merge/GameBalanceSettings.h"

bool GameArcade::IsBossLevel(int lvl) {
    return (lvl + 1) % BOSS_EVERY == 0 && lvl != 0;
}

// Takes out the boss levels passed so far, so the seeds are used without gaps: index 3 gives 3,
// index 4 is a boss, index 5 gives 4, and index 10 gives 8.
int GameArcade::DefaultLevelOf(int lvl) {
    return lvl + 1 < 6 ? lvl : lvl - lvl / BOSS_EVERY;
}

// With base 10, growth 5 and multiplicity 10, level 4 has raw 25, so q is 2.5, which rounds to the
// even 2 and gives 20. A multiplicity of 0 counts as 1 to avoid dividing by zero.
int GameArcade::LvlHpFor(const GameBalanceSettings& settings, int lvl) {
    const float n = static_cast<float>(lvl);
    const float f =
        std::fmod(n, settings.BossLevelFrequency) == 0.0f ? settings.BossMultiplier : 1.0f;
    const float raw = (settings.BaseHealthAmount + settings.HealthMultiplier * (n - 1.0f)) * f;
    const int multiplicity = settings.Multiplicity != 0 ? settings.Multiplicity : 1;
    const float q = raw / static_cast<float>(multiplicity);
    return multiplicity * static_cast<int>(std::nearbyint(q));
}

// With 3 bosses, level 15 gives index 2, level 20 wraps to 0 and level 30 gives 2 again. Levels
// below 5 give -1, as does an empty list.
int GameArcade::BossIdFor(int viewLevel, int bossCount) {
    if (bossCount <= 0) {
        return -1;
    }
    const int k = viewLevel / BOSS_EVERY;
    if (k <= bossCount) {
        return k - 1;
    }
    const int r = k % bossCount;
    return (r == 0 ? bossCount : r) - 1;
}

int LevelReward::CoinsFor(int lvl, bool boss) {
    // The integer division drops the remainder before the multiplication: index 4 gives 25 / 10 *
    // 10 + 50 = 70, or 140 for a boss.
    const int coins = (5 * lvl + 5) / 10 * 10 + 50;
    return boss ? coins * 2 : coins;
}

int LevelReward::DrawsFor(int lvl) {
    // Also keeps a negative index away from the square root.
    if (lvl + 1 < 2) {
        return 1;
    }
    const float root = std::sqrt(static_cast<float>(lvl + 1 - 1) / 10.0f);
    return static_cast<int>(std::nearbyint(root)) + 1;
}

LevelReward LevelReward::For(int lvl, bool boss) {
    LevelReward reward;
    reward.Coins = CoinsFor(lvl, boss);
    const int draws = DrawsFor(lvl);
    for (int i = 0; i < draws; ++i) {
        const auto kind = static_cast<Booster>(eng::Random::Range(0, BOOSTER_COUNT));
        // A kind drawn again adds up, since a new map entry starts at 0. Boss index 4 has 2 draws,
        // so 4 boosters in all.
        reward.Boosters[kind] += boss ? 2 : 1;
    }
    return reward;
}
