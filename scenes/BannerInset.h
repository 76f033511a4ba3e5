#pragma once

#include "core/Component.h"

namespace eng {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace eng

// Keeps the game clear of the bottom banner: while the ad SDK shows one, the safe area ends
// above it (the panels' buttons move up) and the camera shows the world in the space above it,
// so neither the glass nor a button lies under the banner.
class BannerInset : public eng::Component {
  public:
    // A little air between the banner and what sits above it, reference pixels.
    static constexpr float MARGIN = 16.0f;

    eng::Camera* Camera = nullptr;
    eng::ui::Canvas* Canvas = nullptr;

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Apply(float referenceHeight);

    bool _captured = false;
    float _baseSize = 0.0f;
    float _baseY = 0.0f;
    float _applied = -1.0f;
    float _screenHeight = 0.0f;
};
