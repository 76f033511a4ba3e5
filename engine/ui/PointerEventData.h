#pragma once

#include "core/Math.h"

namespace eng::ui {

class Canvas;

// One pointer event (touch 0) as handlers receive it. Positions are in canvas units (origin
// bottom-left, y up) of the canvas that took the press.
struct PointerEventData {
    Vector2 Position;
    // Movement since the previous pointer event of this press.
    Vector2 Delta;
    Vector2 PressPosition;
    // The same position in window pixels (origin top-left, y down).
    Vector2 ScreenPosition;
    Canvas* PressCanvas = nullptr;
    bool Dragging = false;
};

}  // namespace eng::ui
