#pragma once

#include "core/Math.h"

namespace eng {
class Renderer2D;
}

namespace eng::ui {

// What a graphic needs to turn canvas units into the renderer's screen pixels.
struct UiDrawContext {
    Renderer2D& Renderer;
    float Scale = 1.0f;  // screen pixels per canvas unit
    float ScreenHeight = 0.0f;

    Vector2 ToScreen(Vector2 canvasPoint) const {
        return {canvasPoint.x * Scale, ScreenHeight - canvasPoint.y * Scale};
    }
    // A canvas rectangle (bottom-left origin) as a screen rectangle (top-left origin).
    Rect ToScreen(const Rect& canvasRect) const {
        return {canvasRect.x * Scale, ScreenHeight - (canvasRect.y + canvasRect.height) * Scale,
                canvasRect.width * Scale, canvasRect.height * Scale};
    }
};

}  // namespace eng::ui
