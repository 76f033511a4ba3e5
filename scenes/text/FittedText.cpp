/*
 * Draws a label at a smaller font when its text is larger than its rectangle. Draw measures the
 * text at full size, asks FitFactor for a ratio, and lets the base class draw with a temporarily
 * reduced FontSize.
 */
#include "FittedText.h"

#include <algorithm>
#include <cmath>

#include "draw/Renderer2D.h"
#include "ui/RectLayout.h"
#include "ui/UiDrawContext.h"

float FittedText::FitFactor(eng::Vector2 measured, eng::Vector2 box, bool wordWrap) {
    float fit = 1.0f;
    if (!wordWrap && measured.x > box.x && measured.x > 0.0f) {
        fit = box.x / measured.x;
    }
    // Smaller wrapped text has lower lines and fewer of them, so its height falls roughly with the
    // square of the size. A text 400 high in a box of 100 gets sqrt(0.25) × 0.97 = 0.485, not
    // 0.25.
    if (measured.y > box.y && measured.y > 0.0f) {
        // Wrapped lines re-flow when smaller, so this is a first guess that errs small.
        fit = std::min(fit, wordWrap ? std::sqrt(box.y / measured.y) * 0.97f : box.y / measured.y);
    }
    return fit;
}

void FittedText::Draw(const eng::ui::UiDrawContext& context, const eng::ui::RectLayout& layout,
                      float groupAlpha) {
    const float scale = context.Scale * layout.ToCanvas.AxisScale().y;
    if (GetText().empty() || scale <= 0.0f) {
        return;
    }
    const eng::Rect bounds = context.ToScreen(layout.CanvasBounds());
    const eng::TextStyle style = StyleFor(scale, groupAlpha);
    const float wrapWidth = WordWrap ? bounds.width : 0.0f;
    const eng::Vector2 size = context.Renderer.MeasureText(GetText(), style, wrapWidth, scale);
    float fit = FitFactor(size, {bounds.width, bounds.height}, WordWrap);
    if (fit >= 1.0f) {
        Text::Draw(context, layout, groupAlpha);
        return;
    }
    fit = std::max(fit, MinScale);
    // Whole screen pixels, so a resize does not fill the text cache with near-equal sizes.
    const float pixels = std::max(1.0f, std::floor(style.FontSize * fit));
    // Turns screen pixels back into layout units: a font of 40 that is 60 pixels on screen and
    // should be 45 becomes 30. The old value must return after drawing, or the label would shrink
    // further with every frame.
    const float own = FontSize;
    FontSize = own * pixels / style.FontSize;
    Text::Draw(context, layout, groupAlpha);
    FontSize = own;
}
