#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ComponentHandlers.h"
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
    // The contact handlers among the ComponentHandlers bits.
    static constexpr std::uint16_t CONTACT_BITS =
        ComponentHandlers::COLLISION_ENTER | ComponentHandlers::COLLISION_STAY |
        ComponentHandlers::COLLISION_EXIT | ComponentHandlers::TRIGGER_ENTER |
        ComponentHandlers::TRIGGER_STAY | ComponentHandlers::TRIGGER_EXIT;

    struct Receiver {
        Component* Target;
        std::uint16_t Handles;  // ComponentHandlers bits
    };

    // The receivers of `object`, including components added since the last call; valid until
    // the next call. Inline, and held in the collider itself for the usual one or two: it is
    // asked before every handler call.
    std::span<const Receiver> Of(const GameObject& object) {
        if (_seenSerial != GameObject::ComponentsAddedSerial()) {
            _seenSerial = GameObject::ComponentsAddedSerial();
            if (_scanned != object.ComponentCount()) {
                Scan(object);
            }
        }
        if (!_overflow.empty()) {
            return _overflow;
        }
        return {_inline.data(), _count};
    }

    // Whether a collision stay receiver of `object` reads the contact's points and normal.
    bool StaysReadPoints(const GameObject& object) {
        Of(object);
        return _staysReadPoints;
    }

  private:
    void Scan(const GameObject& object);

    void Add(Receiver receiver);

    static constexpr std::size_t INLINE = 3;
    std::array<Receiver, INLINE> _inline {};
    std::size_t _count = 0;           // used entries of _inline
    std::vector<Receiver> _overflow;  // all of them, once there are more than INLINE
    std::size_t _scanned = 0;         // components of the object looked at so far
    bool _staysReadPoints = false;
    std::uint64_t _seenSerial = static_cast<std::uint64_t>(-1);
};

}  // namespace eng
