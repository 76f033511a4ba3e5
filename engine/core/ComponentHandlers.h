#pragma once

#include <cstdint>

namespace eng {

class Component;

// Which of the per-frame and physics message handlers a component's class overrides, so that the
// frame loop and contact delivery skip the ones that would only run the empty defaults. A
// component's class never changes, so the answer can be kept.
class ComponentHandlers {
  public:
    enum Bits : std::uint16_t {
        UPDATE = 1 << 0,
        FIXED_UPDATE = 1 << 1,
        LATE_UPDATE = 1 << 2,
        COLLISION_ENTER = 1 << 3,
        COLLISION_STAY = 1 << 4,
        COLLISION_EXIT = 1 << 5,
        TRIGGER_ENTER = 1 << 6,
        TRIGGER_STAY = 1 << 7,
        TRIGGER_EXIT = 1 << 8,
        ALL = (1 << 9) - 1,
    };

    // Every bit when the compiler gives no way to tell an override apart.
    static std::uint16_t Of(Component& component);
};

}  // namespace eng
