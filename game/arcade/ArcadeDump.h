#pragma once

#include <functional>

#include "core/Json.h"
#include "core/Math.h"

// The arcade level in play as the automation's "dump arcade" answers it:
// {"level" (1-based), "boss", "completed", "blocks": [{"x", "y", "hp", "cell": [x, y],
// "tap_x"}], "boss_hp", "window": [x, y] | null, "chest_taken", "waiting"}. Positions are world
// units; "tap_x" is the block's x in reference pixels, where a tap drops above it.
class ArcadeDump {
  public:
    // World position to reference pixels (the caller knows the camera and canvas).
    using ToReference = std::function<eng::Vector2(eng::Vector3)>;

    // {"level": null} when no arcade level has started.
    static eng::Json Capture(const ToReference& toReference);
};
