#pragma once

// A cell of the level grid: x the column, y the row (row 0 at the bottom of the wall).
struct Vector2Int {
    int x = 0;
    int y = 0;

    bool operator==(const Vector2Int&) const = default;
};
