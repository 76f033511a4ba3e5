#include "FittedText.h"

#include <algorithm>
#include <cmath>

#include "draw/Renderer2D.h"
#include "ui/RectLayout.h"
#include "ui/UiDrawContext.h"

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
    float fit = 1.0f;
    if (!WordWrap && size.x > bounds.width && size.x > 0.0f) {
        fit = bounds.width / size.x;
    }
    if (size.y > bounds.height && size.y > 0.0f) {
        // Wrapped lines re-flow when smaller, so this is a first guess that errs small.
        fit = std::min(
            fit, WordWrap ? std::sqrt(bounds.height / size.y) * 0.97f : bounds.height / size.y);
    }
    if (fit >= 1.0f) {
        Text::Draw(context, layout, groupAlpha);
        return;
    }
    fit = std::max(fit, MinScale);
    // Whole screen pixels, so a resize does not fill the text cache with near-equal sizes.
    const float pixels = std::max(1.0f, std::floor(style.FontSize * fit));
    const float own = FontSize;
    FontSize = own * pixels / style.FontSize;
    Text::Draw(context, layout, groupAlpha);
    FontSize = own;
}
