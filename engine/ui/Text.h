#pragma once

#include <string>
#include <string_view>

#include "draw/Renderer2D.h"
#include "ui/Graphic.h"

namespace eng::ui {

// A text label laid out in its object's rectangle. Sizes are in canvas units; the `<size=N>` tag
// and line breaks pass through to the renderer (N in canvas units as well).
class Text : public Graphic {
  public:
    float FontSize = 36.0f;
    TextAlign Align = TextAlign::Center;
    TextVAlign VAlign = TextVAlign::Middle;
    bool WordWrap = true;
    bool Bold = false;
    Color OutlineColor = Color::Clear();  // alpha 0: no outline
    float OutlineWidth = 0.0f;

    const std::string& GetText() const { return _text; }
    // Malformed UTF-8 is shown with replacement characters (and logged once per change).
    void SetText(std::string_view text);

    // The renderer style for a given screen scale (screen pixels per canvas unit).
    TextStyle StyleFor(float scale, float groupAlpha) const;

    void Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) override;

  private:
    std::string _text;
};

}  // namespace eng::ui
