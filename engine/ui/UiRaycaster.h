#pragma once

#include "core/Math.h"

namespace eng::ui {

class Canvas;
class Graphic;

// Finds what a touch hits inside one canvas.
class UiRaycaster {
  public:
    // The top-most raycast target containing the canvas point (drawing order: hierarchy order,
    // later siblings on top), honouring canvas groups and scroll-view clipping; null when none.
    static Graphic* Raycast(Canvas& canvas, Vector2 canvasPoint);
    // Intersection of two canvas rectangles (empty when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace eng::ui
