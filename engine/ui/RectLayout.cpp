/*
 * Hit-tests a canvas point in the rectangle's own space; a map without an inverse contains
 * nothing.
 */
#include "ui/RectLayout.h"

namespace eng::ui {

bool RectLayout::ContainsCanvasPoint(Vector2 canvasPoint) const {
    Affine2D inverse;
    if (!ToCanvas.Inverse(inverse)) {
        return false;
    }
    return Local.Contains(inverse.Apply(canvasPoint));
}

}  // namespace eng::ui
