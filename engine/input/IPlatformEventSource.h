#pragma once

namespace eng {

class InputEvents;

// Where a frame's platform events come from (the window); the input system asks it once per frame.
class IPlatformEventSource {
  public:
    virtual ~IPlatformEventSource() = default;
    // Translates every pending event into `events` (called during OnInput, after BeginFrame).
    virtual void PumpEvents(InputEvents& events) = 0;
};

}  // namespace eng
