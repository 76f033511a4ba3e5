/*
 * Builds the receiver list by resuming at _scanned, so components already looked at are not added
 * twice and component order is kept.
 */
#include "physics/internal/ContactReceivers.h"

#include "core/Component.h"
#include "core/GameObject.h"

namespace eng {

void ContactReceivers::Scan(const GameObject& object) {
    const std::size_t count = object.ComponentCount();
    for (; _scanned < count; ++_scanned) {
        Component* c = object.ComponentAt(_scanned);
        if (const std::uint16_t handles = c->Handlers() & CONTACT_BITS; handles != 0) {
            Add({c, handles});
            if ((handles & ComponentHandlers::COLLISION_STAY) != 0 &&
                (c->Handlers() & ComponentHandlers::STAYS_WITHOUT_POINTS) == 0) {
                _staysReadPoints = true;
            }
        }
    }
}

void ContactReceivers::Add(Receiver receiver) {
    if (_overflow.empty() && _count < INLINE) {
        _inline[_count++] = receiver;
        return;
    }
    // The fourth receiver moves the list: the three inline entries are copied first, so the vector
    // holds all four in order and Of can return one contiguous span.
    if (_overflow.empty()) {
        _overflow.assign(_inline.begin(), _inline.begin() + static_cast<std::ptrdiff_t>(_count));
    }
    _overflow.push_back(receiver);
}

}  // namespace eng
