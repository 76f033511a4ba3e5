#pragma once

#include "core/Component.h"
#include "ui/RectDriver.h"

namespace eng::ui {

// Fits its object's anchors to the screen's safe area (UiScreen) as fractions of the screen, so a
// child of a full-screen rect stays clear of notches. Offsets (size delta, position) stay as set.
class SafeArea : public Component, public RectDriver {
  public:
    void DriveRect(RectValues& values, Vector2 parentSize) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng::ui
