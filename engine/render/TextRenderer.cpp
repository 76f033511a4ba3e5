/*
 * Scales the font by the object's vertical scale and the camera's pixels per unit, measures the
 * text at that size, and draws it unwrapped in a rectangle centred on the object's screen
 * position.
 */
#include "render/TextRenderer.h"

#include <cmath>

#include "core/Transform.h"
#include "render/Camera.h"

namespace eng {

void TextRenderer::Draw(const Camera& camera, Renderer2D& renderer) {
    if (_text.empty() || _color.a <= 0.0f) {
        return;
    }
    const Transform& t = GetTransform();
    const float scale = std::fabs(t.LossyScale().y);
    const float ppu = camera.PixelsPerUnit();
    TextStyle style;
    style.FontSize = FontSize * scale * ppu;
    if (style.FontSize < 1.0f) {
        return;
    }
    style.TextColor = _color;
    style.Bold = Bold;
    style.WordWrap = false;
    style.OutlineColor = OutlineColor;
    style.OutlineWidth = OutlineWidth * scale * ppu;
    const Vector2 at = camera.WorldToScreenPoint(t.Position());
    const Vector2 size = renderer.MeasureText(_text, style, 0.0f);
    // Widened by the outline on both sides, so it stays centred: width 50 and outline 2 reach from
    // at.x - 27 to at.x + 27.
    const Rect dst{at.x - size.x * 0.5f - style.OutlineWidth, at.y - size.y * 0.5f,
                   size.x + 2.0f * style.OutlineWidth, size.y};
    renderer.DrawText(_text, dst, style);
}

}  // namespace eng
