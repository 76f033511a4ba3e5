/*
 * Turns a local rectangle, whose origin is the pivot, into renderer calls in screen space. The
 * canvas transform is applied first and the context's screen mapping second, which also turns y
 * from up to down. Sprites without rotation take the direct path through their mapped bounds.
 */
#include "ui/ImageDrawing.h"

#include "ui/UiDrawContext.h"

namespace eng::ui {

Rect ImageDrawing::PreserveAspect(const Rect& local, const Sprite& sprite) {
    if (local.width <= 0.0f || local.height <= 0.0f || sprite.Height <= 0) {
        return local;
    }
    float spriteRatio = static_cast<float>(sprite.Width) / static_cast<float>(sprite.Height);
    float rectRatio = local.width / local.height;
    // The local origin as a fraction of the rectangle: x -50 with width 100 gives 0.5.
    Vector2 pivot{-local.x / local.width, -local.y / local.height};
    Rect r = local;
    // A wider sprite keeps the width and loses height: a 200×100 sprite in a 100×100 rectangle
    // becomes 100×50. With pivot y 0.5, y moves from -50 to -25, so the pivot keeps its relative
    // place.
    if (spriteRatio > rectRatio) {
        r.height = local.width / spriteRatio;
        r.y += (local.height - r.height) * pivot.y;
    } else {
        r.width = local.height * spriteRatio;
        r.x += (local.width - r.width) * pivot.x;
    }
    return r;
}

void ImageDrawing::DrawRect(const UiDrawContext& context, const Affine2D& toCanvas,
                            const Rect& local, const Sprite* sprite, Color color) {
    if (sprite == nullptr) {
        context.Renderer.FillRect(context.ToScreen(toCanvas.MapBounds(local)), color);
        return;
    }
    if (!toCanvas.HasRotation()) {
        context.Renderer.DrawSprite(*sprite, context.ToScreen(toCanvas.MapBounds(local)), color);
        return;
    }
    // Rotated: give the renderer the unrotated rectangle around the pivot's screen position.
    Vector2 scale = toCanvas.AxisScale();
    float width = local.width * scale.x * context.Scale;
    float height = local.height * scale.y * context.Scale;
    // Also keeps the divisions by the local width and height below from dividing by zero.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    // local.y / height is minus the pivot's height fraction, so adding 1 measures it from the top:
    // 0.25 up becomes 0.75 down.
    Vector2 pivot{-local.x / local.width, 1.0f + local.y / local.height};  // y down
    Vector2 at = context.ToScreen(toCanvas.Apply({0.0f, 0.0f}));
    Rect dst{at.x - pivot.x * width, at.y - pivot.y * height, width, height};
    context.Renderer.DrawSprite(*sprite, dst, color, toCanvas.RotationDegrees(), pivot);
}

void ImageDrawing::DrawFilled(const UiDrawContext& context, const Affine2D& toCanvas,
                              const Rect& local, const Sprite* sprite, Color color,
                              FillMethod method, float fill) {
    if (fill <= 0.0f) {
        return;
    }
    Rect screen = context.ToScreen(toCanvas.MapBounds(local));
    if (sprite != nullptr) {
        context.Renderer.DrawSpriteFilled(*sprite, screen, color, method, fill);
        return;
    }
    if (method == FillMethod::Horizontal) {
        screen.width *= fill;
    } else if (method == FillMethod::Vertical) {
        // Screen y grows downwards, so the top edge moves by the height removed: 200 at fill 0.25
        // leaves 50 and shifts y by 150.
        float full = screen.height;
        screen.height *= fill;
        screen.y += full - screen.height;  // fills from the bottom
    } else if (fill < 1.0f) {
        return;
    }
    context.Renderer.FillRect(screen, color);
}

}  // namespace eng::ui
