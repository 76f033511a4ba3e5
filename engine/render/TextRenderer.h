#pragma once

#include <string>

#include "core/Math.h"
#include "render/Drawable.h"
#include "draw/Renderer2D.h"

namespace eng {

// One line of text in the world (a label on a world object), centred on its object's position.
// FontSize is in world units at scale 1 and follows the object's scale, so the text zooms with
// what it labels.
class TextRenderer : public Drawable {
  public:
    float FontSize = 0.4f;
    bool Bold = true;
    Color OutlineColor = Color::Clear();
    // World units at scale 1.
    float OutlineWidth = 0.0f;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    void Draw(const Camera& camera, Renderer2D& renderer) override;

  private:
    std::string _text;
    Color _color = Color::White();
};

}  // namespace eng
