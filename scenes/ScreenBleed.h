#pragma once

#include "core/Component.h"
#include "ui/RectDriver.h"

// A background (a veil, a backdrop) that covers the whole screen even while its parent is shrunk
// into the safe area by a SafeAreaFit, so nothing of the screen beneath shows around a fitted
// panel. Under any other parent it simply stretches over it.
class ScreenBleed : public eng::Component, public eng::ui::RectDriver {
  public:
    // Reference pixels it reaches past every edge of the screen.
    float Margin = 0.0f;
    // Width over height to keep, covering the screen (0: stretched to it).
    float Aspect = 0.0f;

    void DriveRect(eng::ui::RectValues& values, eng::Vector2 parentSize) override;
    void OnEnable() override;
    void OnDisable() override;
};
