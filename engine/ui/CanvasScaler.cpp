/*
 * Converts points between canvas units, reference pixels and window pixels for a given window
 * size. Every conversion gets its scale from ScaleFactor, directly or through CanvasSize, so a
 * change there moves drawing and touch positions together.
 */
#include "ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    // A scale of 1 for an empty window or reference keeps the callers' divisions and the
    // logarithms below away from zero.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || ReferenceResolution.x <= 0.0f ||
        ReferenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    float byWidth = screenSize.x / ReferenceResolution.x;
    float byHeight = screenSize.y / ReferenceResolution.y;
    if (Mode == ScaleMode::Expand) {
        return std::min(byWidth, byHeight);
    }
    float match = math::Clamp01(Match);
    // Averaging logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at match
    // 0.5 give log2 values 1 and -1, so scale 1, where a plain average would give 1.25.
    return std::exp2(math::Lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Vector2 CanvasScaler::CanvasSize(Vector2 screenSize) const {
    float s = ScaleFactor(screenSize);
    return {screenSize.x / s, screenSize.y / s};
}

Vector2 CanvasScaler::CanvasToScreen(Vector2 canvasPoint, Vector2 screenSize) const {
    float s = ScaleFactor(screenSize);
    return {canvasPoint.x * s, screenSize.y - canvasPoint.y * s};
}

Vector2 CanvasScaler::ScreenToCanvas(Vector2 screenPoint, Vector2 screenSize) const {
    float s = ScaleFactor(screenSize);
    return {screenPoint.x / s, (screenSize.y - screenPoint.y) / s};
}

Vector2 CanvasScaler::ReferenceToScreen(Vector2 referencePoint, Vector2 screenSize) const {
    return referencePoint * ScaleFactor(screenSize);
}

Vector2 CanvasScaler::ScreenToReference(Vector2 screenPoint, Vector2 screenSize) const {
    return screenPoint / ScaleFactor(screenSize);
}

Vector2 CanvasScaler::CanvasToReference(Vector2 canvasPoint, Vector2 screenSize) const {
    // Only y flips, about the canvas height, so ReferenceToCanvas uses the same formula as its
    // inverse.
    return {canvasPoint.x, CanvasSize(screenSize).y - canvasPoint.y};
}

Vector2 CanvasScaler::ReferenceToCanvas(Vector2 referencePoint, Vector2 screenSize) const {
    return {referencePoint.x, CanvasSize(screenSize).y - referencePoint.y};
}

}  // namespace eng::ui
