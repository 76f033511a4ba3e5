/*
 * Chooses the sprite variant, rectangle and drawing routine for an image's type, leaving the
 * geometry to ImageDrawing. Both sprite copies are set together in SetSprite, so drawing only has
 * to pick one.
 */
#include "ui/Image.h"

#include "ui/ImageDrawing.h"
#include "ui/UiDrawContext.h"
#include "ui/UiLayout.h"

namespace eng::ui {

void Image::SetSprite(const Sprite& sprite) {
    _sprite = sprite;
    _unsliced = sprite;
    _unsliced.BorderLeft = _unsliced.BorderRight = _unsliced.BorderTop = _unsliced.BorderBottom =
        0.0f;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = amount != amount ? 0.0f : math::Clamp01(amount);  // NaN counts as empty
}

void Image::Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) {
    Color color = DrawColor(groupAlpha);
    // Fully transparent images, including those under a group at alpha 0, cost no renderer call.
    if (color.a <= 0.0f) {
        return;
    }
    bool hasSprite = _sprite.IsValid();
    Rect local = layout.Local;
    if (PreserveAspect && hasSprite && _type != ImageType::Sliced) {
        local = ImageDrawing::PreserveAspect(local, _sprite);
    }
    // A Filled image whose method is None falls through and is drawn whole, without borders,
    // whatever its fill amount.
    if (_type == ImageType::Filled && _fillMethod != FillMethod::None) {
        ImageDrawing::DrawFilled(context, layout.ToCanvas, local, hasSprite ? &_unsliced : nullptr,
                                 color, _fillMethod, _fillAmount);
        return;
    }
    const Sprite* sprite = nullptr;
    if (hasSprite) {
        sprite = _type == ImageType::Sliced ? &_sprite : &_unsliced;
    }
    ImageDrawing::DrawRect(context, layout.ToCanvas, local, sprite, color);
}

}  // namespace eng::ui
