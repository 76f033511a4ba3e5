#pragma once

#include "core/Component.h"

namespace eng {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace eng

// A roadmap decoration that stands tall on the focus line and shrinks to half its height 10
// world units away from it (on every physics step).
class RoadmapProp : public eng::Component {
  public:
    static constexpr float REACH = 10.0f;

    // Its own rectangle when left empty.
    eng::ui::RectTransform* _rectTransform = nullptr;
    eng::Transform* _targetPose = nullptr;
    float DefaultHeight = 0.0f;
    float TargetHeight = 0.0f;

    void Start() override;
    void FixedUpdate() override;
};
