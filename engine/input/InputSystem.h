#pragma once

#include "core/FrameSystem.h"

namespace eng {

class IPlatformEventSource;
class InputEvents;

// Starts each frame's input: queued events become the frame's, then the window's events are
// translated (none without a window). Add it to the World before every system that reads input.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(InputEvents& events, IPlatformEventSource* source = nullptr)
        : _events(events), _source(source) {}

    void OnInput() override;

  private:
    InputEvents& _events;
    IPlatformEventSource* _source;
};

}  // namespace eng
