#pragma once

#include <vector>

#include "input/InputEvents.h"

namespace eng::testing {

// The types of this frame's platform events, in order.
inline std::vector<PlatformEventType> EventTypes(const InputEvents& input) {
    std::vector<PlatformEventType> types;
    for (const PlatformEvent& e : input.Events()) {
        types.push_back(e.Type);
    }
    return types;
}

}  // namespace eng::testing
