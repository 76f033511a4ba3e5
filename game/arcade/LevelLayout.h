#pragma once

#include <optional>
#include <vector>

#include "arcade/BlockData.h"
#include "arcade/CellGrid.h"
#include "arcade/WindowData.h"

// What the level generator computes from a seed, before any block object exists: the combined
// wall, the window cell, and the blocks in creation order with their share of the hit points.
struct LevelLayout {
    CellGrid Cells;
    std::optional<WindowData> Window;
    std::vector<BlockData> Blocks;
    // Every block's hit points: the level's total shared equally (halves to even).
    int BlockHp = 0;
    // The wall was inverted because the combination left 5 cells or fewer.
    bool Inverted = false;
};
