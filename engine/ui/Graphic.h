#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace eng::ui {

struct RectLayout;
struct UiDrawContext;
class Selectable;

// Base of everything the canvas draws in its object's rectangle. A raycast target takes touches
// for its object and the objects above it, and hides whatever lies beneath from touches.
class Graphic : public Component {
  public:
    bool RaycastTarget = true;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Render phase only, called by the canvas in hierarchy order. groupAlpha is the product of the
    // canvas groups above.
    virtual void Draw(const UiDrawContext& context, const RectLayout& layout, float groupAlpha) = 0;

    // The colour to draw: own colour × the selectable's state tint, alpha × groupAlpha.
    Color DrawColor(float groupAlpha) const;

    // Selectables only: the control whose state tints this graphic (null: none).
    void SetTintSource(const Selectable* source) { _tintSource = source; }
    const Selectable* TintSource() const { return _tintSource; }

  private:
    Color _color = Color::White();
    const Selectable* _tintSource = nullptr;
};

}  // namespace eng::ui
