#pragma once

#include "core/Component.h"

namespace eng {
class Transform;
}

// Shrinks the field on screens narrower than 9:16 so the whole glass stays visible.
class GameFieldScaler : public eng::Component {
  public:
    static constexpr float REFERENCE_ASPECT = 0.5625f;

    // The field root; this object's transform when not set.
    eng::Transform* _transform = nullptr;

    // (width / height) / 0.5625, or 1 for a screen of no size.
    static float FitFactor(int screenWidth, int screenHeight);

    void Start() override;
};
