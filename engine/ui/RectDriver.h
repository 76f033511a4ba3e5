#pragma once

#include "core/Math.h"
#include "ui/RectValues.h"

namespace eng::ui {

// A component that controls some values of its object's rect transform (aspect-ratio fitter, safe
// area). Called during every layout of the rect, before its rectangle is computed; must not touch
// the hierarchy.
class RectDriver {
  public:
    virtual ~RectDriver() = default;
    // parentSize: the parent's rectangle size in canvas units.
    virtual void DriveRect(RectValues& values, Vector2 parentSize) = 0;
};

}  // namespace eng::ui
