#pragma once

#include "core/Math.h"

namespace eng::ui {

enum class ScaleMode {
    // The whole reference layout stays visible: the canvas grows along the window's spare axis
    // (a taller phone gets a taller canvas, a wide window a wider one).
    Expand,
    // Blends between matching the width (Match 0) and the height (Match 1), in log space.
    MatchWidthOrHeight,
};

// Scale-with-screen-size: how a layout made in reference pixels maps onto a window. The canvas
// always covers the whole window; its size in canvas units is the window size divided by the scale.
//
// Coordinate spaces:
// - canvas units: origin at the canvas's bottom-left, y up (rect transforms live here);
// - reference pixels: canvas units measured from the canvas's top-left, y down (automation
//   scripts and ui dumps use these; a 9:16 window spans exactly 1080×1920 of them);
// - screen pixels: window pixels, origin top-left, y down.
struct CanvasScaler {
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    ScaleMode Mode = ScaleMode::Expand;
    float Match = 0.0f;

    // Screen pixels per canvas unit for a window of the given size (0.5 for 540×960).
    float ScaleFactor(Vector2 screenSize) const;
    Vector2 CanvasSize(Vector2 screenSize) const;

    Vector2 CanvasToScreen(Vector2 canvasPoint, Vector2 screenSize) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint, Vector2 screenSize) const;
    Vector2 ReferenceToScreen(Vector2 referencePoint, Vector2 screenSize) const;
    Vector2 ScreenToReference(Vector2 screenPoint, Vector2 screenSize) const;
    Vector2 CanvasToReference(Vector2 canvasPoint, Vector2 screenSize) const;
    Vector2 ReferenceToCanvas(Vector2 referencePoint, Vector2 screenSize) const;
};

}  // namespace eng::ui
