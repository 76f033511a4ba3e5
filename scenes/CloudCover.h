#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace eng {
class Animator;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

// Lays the clouds of the transition out from the animator's "cover" value (0 open, 1 closed):
// each cloud slides from its place off screen to its place over the screen, and a pale wash
// fills the gaps once they meet.
class CloudCover : public eng::Component {
  public:
    struct Cloud {
        eng::ui::RectTransform* Rect = nullptr;
        eng::Vector2 Open;
        eng::Vector2 Closed;
    };

    eng::Animator* Anim = nullptr;
    std::vector<Cloud> Clouds;
    eng::ui::Image* Wash = nullptr;

    void LateUpdate() override;
};
