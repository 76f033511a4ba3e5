#pragma once

#include <map>

#include "common/Booster.h"

// What completing an arcade level pays, worked out from the index of the level being completed
// (before the record moves on to the next one).
struct LevelReward {
    int Coins = 0;
    std::map<Booster, int> Boosters;

    // Coins for completing level index lvl: 50 + 10 × ⌊(lvl + 1) / 2⌋, doubled for a boss.
    static int CoinsFor(int lvl, bool boss);
    // Booster draws for level index lvl: round(√(lvl / 10)) + 1, halves to even.
    static int DrawsFor(int lvl);
    // The reward of level index lvl. Draws with the engine's general random source: 2 of a kind
    // for a boss level, else 1.
    static LevelReward For(int lvl, bool boss);
};
