#pragma once

#include "core/FrameSystem.h"

namespace eng {

class InputEvents;

// Hands the frame's platform events to their consumers: touch 0, typing, the wheel, the arrows and
// Enter (the pad's cross and bottom button too) to the interface,
// focus changes to the application, window sizes to the interface screen, quit to the World.
// Add it after the input system and before the interface's event system.
class InputBridge : public FrameSystem {
  public:
    explicit InputBridge(InputEvents& events) : _events(events) {}
    void OnInput() override;

  private:
    InputEvents& _events;
};

}  // namespace eng
