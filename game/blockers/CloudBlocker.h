#pragma once

#include "async/Task.h"
#include "core/Component.h"

namespace eng {
class Animator;
}

// The cloud transition played before leaving a page: clouds close over the screen, the page
// changes under them, and they open again by themselves.
class CloudBlocker : public eng::Component {
  public:
    static constexpr const char* OPEN_TRIGGER = "Open";
    // The callers go on once the clouds cover the screen.
    static constexpr int COVERED_MS = 400;

    eng::Animator* _anim = nullptr;

    // Starts the cover and completes once the screen is covered.
    eng::Task<void> Show();
};
