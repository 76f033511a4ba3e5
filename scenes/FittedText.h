#pragma once

#include "ui/Text.h"

// A label that shrinks its font (down to MinScale of FontSize) when its text does not fit its
// rectangle: one line too wide, or wrapped lines too tall. Translations differ in length; the
// layout stays.
class FittedText : public eng::ui::Text {
  public:
    float MinScale = 0.5f;

    void Draw(const eng::ui::UiDrawContext& context, const eng::ui::RectLayout& layout,
              float groupAlpha) override;
};
