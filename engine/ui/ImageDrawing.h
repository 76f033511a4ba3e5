#pragma once

#include "core/Math.h"
#include "draw/Renderer2D.h"
#include "draw/Sprite.h"
#include "ui/Affine2D.h"

namespace eng::ui {

struct UiDrawContext;

// Drawing shared by the image kinds.
class ImageDrawing {
  public:
    // The largest rectangle of the sprite's aspect inside local, placed by the pivot (the origin).
    static Rect PreserveAspect(const Rect& local, const Sprite& sprite);
    // A sprite (or, when null, a plain rectangle) over local mapped by toCanvas; rotation is kept
    // for sprites, plain rectangles use their bounds.
    static void DrawRect(const UiDrawContext& context, const Affine2D& toCanvas, const Rect& local,
                         const Sprite* sprite, Color color);
    // The filled part; without a sprite, horizontal and vertical fills draw the part as a plain
    // rectangle and a radial fill shows only when full.
    static void DrawFilled(const UiDrawContext& context, const Affine2D& toCanvas,
                           const Rect& local, const Sprite* sprite, Color color, FillMethod method,
                           float fill);
};

}  // namespace eng::ui
