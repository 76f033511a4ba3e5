/*
 * Turns an object's transform and sprite into one screen rectangle. The size in world units
 * follows from the sprite's pixel density, takes on the object's scale and the camera's pixels per
 * unit, and is placed so that the pivot lands on the projected position.
 */
#include "render/SpriteRenderer.h"

#include "core/Transform.h"
#include "draw/Renderer2D.h"
#include "render/Camera.h"

namespace eng {

SpriteRenderer::SpriteRenderer(Sprite sprite, int sortingOrder) : _sprite(std::move(sprite)) {
    SetSortingOrder(sortingOrder);
}

Vector2 SpriteRenderer::LocalSize() const {
    const float ppu = _sprite.PixelsPerUnit > 0.0f ? _sprite.PixelsPerUnit : 100.0f;
    return {static_cast<float>(_sprite.Width) / ppu, static_cast<float>(_sprite.Height) / ppu};
}

void SpriteRenderer::Draw(const Camera& camera, Renderer2D& renderer) {
    if (!_sprite.IsValid() || _color.a <= 0.0f) {
        return;
    }
    const Transform& t = GetTransform();
    const Vector2 scale = t.LossyScale();
    const Vector2 size = LocalSize();
    const float ppu = camera.PixelsPerUnit();
    // Signed sizes: a negative one mirrors the picture about the pivot.
    const float w = size.x * scale.x * ppu * (FlipX ? -1.0f : 1.0f);
    const float h = size.y * scale.y * ppu * (FlipY ? -1.0f : 1.0f);
    const Vector2 at = camera.WorldToScreenPoint(t.Position());
    // Sprite pivots count y up; the screen counts y down.
    const Vector2 pivot{_sprite.Pivot.x, 1.0f - _sprite.Pivot.y};
    // With w = -40 and pivot.x = 0.25, x is at.x + 10 and the far edge at.x - 30, so the pivot
    // still falls on at.x.
    const Rect dst{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    renderer.DrawSprite(_sprite, dst, _color, t.RotationZ(), pivot);
}

}  // namespace eng
