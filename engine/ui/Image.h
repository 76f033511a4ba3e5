#pragma once

#include "draw/Renderer2D.h"
#include "draw/Sprite.h"
#include "ui/Graphic.h"

namespace eng::ui {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // 9-slice: the sprite's borders keep their size
    Filled,  // only the part given by fill amount and fill method
};

// A sprite (or, without one, a plain rectangle of its colour) drawn in the object's rectangle.
class Image : public Graphic {
  public:
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; used by the Filled type.
    void SetFillAmount(float amount);
    // Keeps the sprite's aspect ratio inside the rectangle (placed by the pivot); not for Sliced.
    bool PreserveAspect = false;

    void Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) override;

  private:
    Sprite _sprite;
    Sprite _unsliced;  // the same picture without borders, for the Simple and Filled types
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
};

}  // namespace eng::ui
