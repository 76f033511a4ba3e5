#pragma once

#include "core/Math.h"
#include "ui/Affine2D.h"

namespace eng::ui {

class Canvas;

// Where one UI object sits: its rectangle in its own pivot space (pivot at the origin, canvas
// units) and the map from that space to canvas units (origin bottom-left, y up).
struct RectLayout {
    Affine2D ToCanvas;
    Rect Local;
    Canvas* Owner = nullptr;

    Rect CanvasBounds() const { return ToCanvas.MapBounds(Local); }
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
};

}  // namespace eng::ui
