/*
 * Shrinks the field root once at start when the screen is narrower than the reference aspect.
 */
#include "merge/GameFieldScaler.h"

#include "core/Transform.h"
#include "render/Camera.h"

float GameFieldScaler::FitFactor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    // A 1080 by 2400 screen gives 0.45 / 0.5625 = 0.8.
    return (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / REFERENCE_ASPECT;
}

void GameFieldScaler::Start() {
    eng::Transform& target = _transform != nullptr ? *_transform : GetTransform();
    const float k = FitFactor(eng::Camera::ScreenWidth(), eng::Camera::ScreenHeight());
    if (k < 1.0f) {
        target.SetLocalScale(k);
    }
}
