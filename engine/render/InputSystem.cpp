/*
 * Begins the frame's input events first, then has the display add its own.
 */
#include "render/InputSystem.h"

#include "render/Display.h"
#include "render/InputEvents.h"

namespace eng {

void InputSystem::OnInput() {
    _events.BeginFrame();
    if (_display != nullptr) {
        _display->PumpEvents(_events);
    }
}

}  // namespace eng
