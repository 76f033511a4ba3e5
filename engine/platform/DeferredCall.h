#pragma once

#include <functional>

namespace eng {

// Runs a callback on the next frame, after that frame's Update, the way device services report
// back. Without a Scheduler (tools, teardown) it runs at once. A callback still waiting when
// the Scheduler goes away never runs.
class DeferredCall {
  public:
    static void NextFrame(std::function<void()> callback);
};

}  // namespace eng
