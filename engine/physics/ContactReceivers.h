#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GameObject.h"

namespace eng {

class Component;

// Internal to the physics module. The components of one object that handle contact or trigger
// messages, in component order, each with the messages it handles, so that delivery skips the
// components that would only run the empty defaults. Components are only ever appended to an
// object, so the list is brought up to date by looking at the new ones; whether a component is
// enabled is left to the caller, which must check it at delivery time.
class ContactReceivers {
  public:
    enum Handles : std::uint8_t {
        COLLISION_ENTER = 1 << 0,
        COLLISION_STAY = 1 << 1,
        COLLISION_EXIT = 1 << 2,
        TRIGGER_ENTER = 1 << 3,
        TRIGGER_STAY = 1 << 4,
        TRIGGER_EXIT = 1 << 5,
    };

    struct Receiver {
        Component* Target;
        std::uint8_t Handles;
    };

    // The receivers of `object`, including components added since the last call. The reference
    // is valid until the next call. Inline: it is asked before every handler call.
    const std::vector<Receiver>& Of(const GameObject& object) {
        if (_seenSerial != GameObject::ComponentsAddedSerial()) {
            _seenSerial = GameObject::ComponentsAddedSerial();
            if (_scanned != object.ComponentCount()) {
                Scan(object);
            }
        }
        return _receivers;
    }

  private:
    void Scan(const GameObject& object);

    std::vector<Receiver> _receivers;
    std::size_t _scanned = 0;  // components of the object looked at so far
    std::uint64_t _seenSerial = static_cast<std::uint64_t>(-1);
};

}  // namespace eng
