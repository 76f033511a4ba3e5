#pragma once

#include "core/Math.h"
#include "draw/Sprite.h"
#include "render/Drawable.h"

namespace eng {

// Draws a sprite at its object's world position, rotation and scale: the sprite's pivot sits on
// the position and one world unit spans Sprite::PixelsPerUnit source pixels. A negative scale or
// a flip mirrors it. No sprite (or an invalid one) draws nothing.
class SpriteRenderer : public Drawable {
  public:
    bool FlipX = false;
    bool FlipY = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite, int sortingOrder = 0);

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // The sprite's size in world units at scale 1.
    Vector2 LocalSize() const;

    void Draw(const Camera& camera, Renderer2D& renderer) override;

  private:
    Sprite _sprite;
    Color _color = Color::White();
};

}  // namespace eng
