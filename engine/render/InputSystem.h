#pragma once

#include "core/FrameSystem.h"

namespace eng {

class Display;
class InputEvents;

// Starts each frame's input: queued events become the frame's, then the display's SDL events are
// translated (none without a display). Add it to the World before every system that reads input.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(InputEvents& events, Display* display = nullptr)
        : _events(events), _display(display) {}

    void OnInput() override;

  private:
    InputEvents& _events;
    Display* _display;
};

}  // namespace eng
