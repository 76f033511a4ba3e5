/*
 * Checks the arcade's numeric rules against tables of inputs and expected results, with no field,
 * panels or clock behind them. Two numberings meet here: the boss, default-level and reward checks
 * take a level index from 0, while the hit points and the boss choice take the shown number, from
 * 1.
 */
#include <gtest/gtest.h>

#include "arcade/GameArcade.h"
#include "arcade/WinArcadePanel.h"
#include "merge/GameBalanceSettings.h"

namespace {

TEST(LevelRulesTest, NumberingAndBossLevels) {
    struct Case {
        int lvl;
        bool boss;
        int defaultLevel;
    };
    // Every fifth level is a boss, so indices 4, 9 and 14 are. The default level is the index less
    // the bosses before it: 23 has passed 4, 9, 14 and 19, which leaves 19.
    for (Case c : {Case{0, false, 0}, Case{3, false, 3}, Case{4, true, 4}, Case{5, false, 4},
                   Case{9, true, 8}, Case{10, false, 8}, Case{14, true, 12}, Case{15, false, 12},
                   Case{23, false, 19}}) {
        EXPECT_EQ(GameArcade::IsBossLevel(c.lvl), c.boss) << c.lvl;
        EXPECT_EQ(GameArcade::DefaultLevelOf(c.lvl), c.defaultLevel) << c.lvl;
    }
}

TEST(LevelRulesTest, HitPointsAreMultiplesRoundedHalfToEven) {
    auto settings = [](float base, float step, int multiplicity) {
        GameBalanceSettings s;
        s.BaseHealthAmount = base;
        s.HealthMultiplier = step;
        s.Multiplicity = multiplicity;
        s.BossLevelFrequency = 5.0f;
        s.BossMultiplier = 2.0f;
        return s;
    };
    struct Case {
        GameBalanceSettings s;
        int lvl;
        int hp;
    };
    // Base plus step × (level − 1), doubled on a boss level, then brought to a multiple of
    // Multiplicity.
    const Case cases[] = {
        {settings(10, 5, 5), 1, 10},   {settings(10, 5, 5), 2, 15},
        {settings(10, 5, 5), 5, 60},    // (10 + 20) × 2
        {settings(10, 5, 4), 2, 16},    // 15 / 4 = 3.75 → 4
        {settings(5, 0, 2), 1, 4},      // 2.5 → 2
        {settings(7, 0, 2), 1, 8},      // 3.5 → 4
        {settings(10, 5, 5), 10, 110},  // (10 + 45) × 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameArcade::LvlHpFor(c.s, c.lvl), c.hp)
            << c.s.BaseHealthAmount << "+" << c.s.HealthMultiplier << " /" << c.s.Multiplicity
            << " level " << c.lvl;
    }
}

TEST(LevelRulesTest, BossesRepeatFromTheFirst) {
    struct Case {
        int view;
        int id;
    };
    // The shown number over 5, less 1, wraps at the boss count: 45 gives 8, and 8 modulo 3 is 2.
    for (Case c : {Case{5, 0}, Case{10, 1}, Case{15, 2}, Case{20, 0}, Case{25, 1}, Case{30, 2},
                   Case{45, 2}}) {
        EXPECT_EQ(GameArcade::BossIdFor(c.view, 3), c.id) << c.view;
    }
    EXPECT_EQ(GameArcade::BossIdFor(10, 1), 0);
}

TEST(WinRewardRulesTest, CoinsAndDraws) {
    struct Case {
        int lvl;
        bool boss;
        int coins;
        int draws;
    };
    // The rows fit 50 + 10 × ((lvl + 1) / 2) in whole division, doubled for a boss: index 9 gives
    // 100, then 200. Draws step up at 3, 23, 63 and 123, and the index on each side of a step is
    // listed.
    for (Case c : {Case{0, false, 50, 1}, Case{1, false, 60, 1}, Case{2, false, 60, 1},
                   Case{3, false, 70, 2}, Case{4, true, 140, 2}, Case{9, true, 200, 2},
                   Case{19, true, 300, 2}, Case{22, false, 160, 2}, Case{23, false, 170, 3},
                   Case{62, false, 360, 3}, Case{63, false, 370, 4}, Case{122, false, 660, 4},
                   Case{123, false, 670, 5}}) {
        EXPECT_EQ(LevelReward::CoinsFor(c.lvl, c.boss), c.coins) << c.lvl;
        EXPECT_EQ(LevelReward::DrawsFor(c.lvl), c.draws) << c.lvl;
    }
}

}  // namespace
