#pragma once

// The level-complete panel: grants and shows the level's coins and booster draws.
class WinArcadePanel {
  public:
    // Coins for completing level index lvl: 50 + 10 × ⌊(lvl + 1) / 2⌋, doubled for a boss.
    static int CoinsFor(int lvl, bool boss);
    // Booster draws for level index lvl: round(√(lvl / 10)) + 1, halves to even.
    static int DrawsFor(int lvl);
};
