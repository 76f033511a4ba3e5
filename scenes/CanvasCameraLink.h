#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace eng {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace eng

// Keeps the game canvas lined up with the field's camera as the window changes size, so effects
// played on interface objects show over them.
class CanvasCameraLink : public eng::Component {
  public:
    eng::ui::Canvas* Canvas = nullptr;
    eng::Camera* Camera = nullptr;

    void LateUpdate() override;

  private:
    eng::Vector2 _mappedSize{};
};
