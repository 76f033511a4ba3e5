#pragma once

#include "core/Component.h"
#include "ui/RectDriver.h"

namespace eng::ui {

enum class AspectMode {
    None,
    WidthControlsHeight,  // height = width / ratio
    HeightControlsWidth,  // width = height × ratio
    FitInParent,          // the largest rect of the ratio inside the parent, centred
    EnvelopeParent,       // the smallest rect of the ratio covering the parent, centred
};

// Keeps its object's rect at AspectRatio (width ÷ height) while enabled; disabled, the rect keeps
// whatever it was given.
class RatioFitter : public Component, public RectDriver {
  public:
    AspectMode Mode = AspectMode::None;
    float AspectRatio = 1.0f;

    void DriveRect(RectValues& values, Vector2 parentSize) override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether an enabled fitter's mode or ratio changed since the last layout (they are plain
    // fields, so the layout asks instead of being told); LaidOut records the values laid out.
    static bool AnyChangedSinceLayout();
    static void LaidOut();

  private:
    AspectMode _laidOutMode = AspectMode::None;
    float _laidOutRatio = 1.0f;
};

}  // namespace eng::ui
