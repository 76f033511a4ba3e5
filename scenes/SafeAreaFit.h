#pragma once

#include "core/Component.h"
#include "ui/RectDriver.h"

// Fits a full-screen layout into the screen's safe area without moving its pieces apart: the
// object covers the whole canvas as laid out, then shrinks evenly toward the middle of the safe
// area's top edge by the share of the screen the safe area leaves. While the banner takes the
// bottom of the screen, a screen keeps its proportions above it instead of having its lower
// buttons pushed under the banner or into the ones above. With no inset nothing changes.
class SafeAreaFit : public eng::Component, public eng::ui::RectDriver {
  public:
    // The shrink now in force (1 with the whole screen safe).
    float Scale() const { return _scale; }
    // Where the safe area's top middle lies, in the parent's units from its lower-left corner.
    eng::Vector2 Anchor() const { return _anchor; }

    // The even shrink for a screen and its safe area, both in pixels.
    static float ScaleFor(eng::Vector2 screen, const eng::Rect& safe);

    void DriveRect(eng::ui::RectValues& values, eng::Vector2 parentSize) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _scale = 1.0f;
    eng::Vector2 _anchor{};
};
