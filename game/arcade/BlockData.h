#pragma once

#include "arcade/Vector2Int.h"

// A block's full hit points and its cell in the level grid.
struct BlockData {
    int Hp = 0;
    Vector2Int pose;

    bool operator==(const BlockData&) const = default;
};
