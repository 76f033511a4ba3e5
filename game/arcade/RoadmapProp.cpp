/*
 * Scales a decoration's height by its vertical distance from a target, between the heights
 * measured in Start.
 */
#include "arcade/RoadmapProp.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "ui/RectTransform.h"

void RoadmapProp::Start() {
    if (_rectTransform == nullptr) {
        _rectTransform = GetGameObject().GetComponent<eng::ui::RectTransform>();
    }
    if (_rectTransform != nullptr) {
        DefaultHeight = _rectTransform->SizeDelta().y;
        TargetHeight = DefaultHeight * 0.5f;
    }
}

void RoadmapProp::FixedUpdate() {
    if (_rectTransform == nullptr || _targetPose == nullptr) {
        return;
    }
    const float d = std::fabs(GetTransform().Position().y - _targetPose->Position().y) / REACH;
    // Out of reach the height stays as last set.
    if (d > 1.0f) {
        return;
    }
    // With heights 200 and 100 and a distance of 2.5, d is 0.25 and the height is 100 + 0.75 * 100
    // = 175.
    const eng::Vector2 size = _rectTransform->SizeDelta();
    _rectTransform->SetSizeDelta(
        {size.x, TargetHeight + (1.0f - d) * (DefaultHeight - TargetHeight)});
}
