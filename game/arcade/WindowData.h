#pragma once

#include "arcade/Vector2Int.h"

// The open cell of the bottom row where the chest sits.
struct WindowData {
    Vector2Int Poses;

    WindowData() = default;
    explicit WindowData(Vector2Int cell) : Poses(cell) {}
    bool operator==(const WindowData&) const = default;
};
