#pragma once

#include "core/Component.h"

// Turns its object steadily while shown, on unscaled time (a load indicator keeps turning while
// the game is paused).
class Spinner : public eng::Component {
  public:
    float DegreesPerSecond = -300.0f;
    void Update() override;
};
