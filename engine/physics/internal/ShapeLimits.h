#pragma once

// Internal to the physics module: the smallest shapes the simulation handles well.

#include <box2d/b2_common.h>

namespace eng {

// A radius, half-extent or segment length below this leaves no usable shape.
constexpr float MIN_SHAPE_EXTENT = b2_linearSlop;

}  // namespace eng
