/*
 * Multiplies own colour, control tint and group alpha: alphas 0.8, 0.5 and 0.5 give 0.2.
 */
#include "ui/Graphic.h"

#include "ui/Selectable.h"

namespace eng::ui {

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = _color;
    if (_tintSource != nullptr) {
        Color t = _tintSource->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    c.a *= groupAlpha;
    return c;
}

}  // namespace eng::ui
