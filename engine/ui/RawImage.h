#pragma once

#include "draw/Sprite.h"
#include "ui/Graphic.h"

namespace eng::ui {

// A texture shown as is over the object's rectangle (no slicing, no fill): a captured picture.
// The texture belongs to whoever set it; this only refers to it.
class RawImage : public Graphic {
  public:
    const Sprite& Texture() const { return _texture; }
    void SetTexture(const Sprite& texture);
    // Shows nothing again (the owner is about to free the texture).
    void ClearTexture() { _texture = Sprite{}; }
    bool HasTexture() const { return _texture.IsValid(); }

    // Without a texture nothing is drawn.
    void Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) override;

  private:
    Sprite _texture;
};

}  // namespace eng::ui
