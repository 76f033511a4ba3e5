#pragma once

#include "arcade/ArcadeAssets.h"
#include "field/FieldLayout.h"

// Where the arcade's wall stands in the glass, in world units: 8 columns filling the glass's
// width, 6 rows from the floor up; row 0 is the bottom row.
struct ArcadeLayout {
    static constexpr Vector2Int GRID = ArcadeAssets::GRID_SIZE;
    static constexpr float COLUMN_STEP = 1.15f;
    static constexpr float ROW_STEP = 0.72f;
    static constexpr float BLOCK_WIDTH = 1.1f;
    static constexpr float BLOCK_HEIGHT = 0.68f;
    static constexpr float FIRST_X = -0.5f * COLUMN_STEP * static_cast<float>(GRID.x - 1);
    static constexpr float FIRST_Y = FieldLayout::FLOOR_Y + 0.5f * ROW_STEP + 0.02f;
    // The bosses stand on the floor, in the middle.
    static constexpr float BOSS_Y = FieldLayout::FLOOR_Y;
    static constexpr float BOSS_SCALE = 1.5f;

    static constexpr int BLOCK_ORDER = 2;
    static constexpr int CRACK_ORDER = 3;
    static constexpr int LABEL_ORDER = 30;
};
