/*
 * Keeps a group's alpha within 0..1; NaN, the one value unequal to itself, becomes 0.
 */
#include "ui/CanvasGroup.h"

#include "core/Math.h"

namespace eng::ui {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = alpha != alpha ? 0.0f : math::Clamp01(alpha);
}

}  // namespace eng::ui
