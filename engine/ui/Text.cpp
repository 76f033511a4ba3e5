/*
 * Stores valid UTF-8 and, when drawn, hands it to the renderer with a style converted from canvas
 * units to screen pixels. Empty text, a transparent text colour or a scale of 0 or less draws
 * nothing.
 */
#include "ui/Text.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/UiDrawContext.h"
#include "ui/UiLayout.h"
#include "ui/Utf8.h"

namespace eng::ui {

void Text::SetText(std::string_view text) {
    if (text == _text) {
        return;
    }
    if (!Utf8::IsValid(text)) {
        std::string clean = Utf8::Sanitize(text);
        // Compares the cleaned text, so setting the same malformed string again neither logs nor
        // stores anything.
        if (clean != _text) {
            Log::Warning("Text label " + GetGameObject().Path() + ": replaced malformed UTF-8");
            _text = std::move(clean);
        }
        return;
    }
    _text.assign(text);
}

TextStyle Text::StyleFor(float scale, float groupAlpha) const {
    TextStyle style;
    style.FontSize = FontSize * scale;
    style.TextColor = DrawColor(groupAlpha);
    style.Align = Align;
    style.VAlign = VAlign;
    style.Bold = Bold;
    style.WordWrap = WordWrap;
    style.OutlineColor = OutlineColor;
    // The outline has its own colour, so the group's alpha is applied here to fade it along with
    // the text.
    style.OutlineColor.a *= groupAlpha;
    style.OutlineWidth = OutlineWidth * scale;
    return style;
}

void Text::Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) {
    if (_text.empty()) {
        return;
    }
    float scale = context.Scale * layout.ToCanvas.AxisScale().y;
    TextStyle style = StyleFor(scale, groupAlpha);
    if (style.TextColor.a <= 0.0f || scale <= 0.0f) {
        return;
    }
    context.Renderer.DrawText(_text, context.ToScreen(layout.CanvasBounds()), style, scale);
}

}  // namespace eng::ui
