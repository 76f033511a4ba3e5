#pragma once

#include "core/Math.h"
#include "ui/Text.h"

// A label that shrinks its font (down to MinScale of FontSize) when its text does not fit its
// rectangle: one line too wide, or wrapped lines too tall. Translations differ in length; the
// layout stays.
class FittedText : public eng::ui::Text {
  public:
    float MinScale = 0.5f;

    // The factor the font is drawn at (at most 1), for text that measures `measured` in a box
    // of `box` (both in the same units, wrapped at the box's width when `wordWrap`).
    static float FitFactor(eng::Vector2 measured, eng::Vector2 box, bool wordWrap);

    void Draw(const eng::ui::UiDrawContext& context, const eng::ui::RectLayout& layout,
              float groupAlpha) override;
};
