/*
 * Draws one texture across the whole rectangle, tinted by the graphic's colour, and skips drawing
 * when the texture is invalid or the colour fully transparent.
 */
#include "ui/RawImage.h"

#include "ui/ImageDrawing.h"
#include "ui/UiLayout.h"

namespace eng::ui {

void RawImage::SetTexture(const Sprite& texture) {
    _texture = texture;
    // Zero borders on the stored copy keep the picture from being sliced.
    _texture.BorderLeft = _texture.BorderRight = _texture.BorderTop = _texture.BorderBottom = 0.0f;
}

void RawImage::Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) {
    Color color = DrawColor(groupAlpha);
    if (!_texture.IsValid() || color.a <= 0.0f) {
        return;
    }
    ImageDrawing::DrawRect(context, layout.ToCanvas, layout.Local, &_texture, color);
}

}  // namespace eng::ui
