/*
 * Runs BeginFrame before pumping, because BeginFrame would wipe events already posted.
 */
#include "input/InputSystem.h"

#include "input/IPlatformEventSource.h"
#include "input/InputEvents.h"

namespace eng {

void InputSystem::OnInput() {
    _events.BeginFrame();
    if (_source != nullptr) {
        _source->PumpEvents(_events);
    }
}

}  // namespace eng
