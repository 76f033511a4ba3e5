/*
 * Builds one object's receiver list step by step: a scan visits the components not yet looked at,
 * translates their handler bits and appends those with at least one contact handler, so component
 * order is kept.
 */
#include "physics/ContactReceivers.h"

#include <utility>

#include "core/Component.h"
#include "core/ComponentHandlers.h"
#include "core/GameObject.h"

namespace eng {
namespace {

// The contact bits of the component's handlers, in this list's own numbering.
std::uint8_t HandlesOf(Component& c) {
    using H = ComponentHandlers;
    using R = ContactReceivers;
    const std::uint16_t bits = H::Of(c);
    std::uint8_t handles = 0;
    const std::pair<std::uint16_t, std::uint8_t> map[] = {
        {H::COLLISION_ENTER, R::COLLISION_ENTER}, {H::COLLISION_STAY, R::COLLISION_STAY},
        {H::COLLISION_EXIT, R::COLLISION_EXIT},   {H::TRIGGER_ENTER, R::TRIGGER_ENTER},
        {H::TRIGGER_STAY, R::TRIGGER_STAY},       {H::TRIGGER_EXIT, R::TRIGGER_EXIT}};
    // Mapping flag by flag means the two numberings need not agree.
    for (const auto& [from, to] : map) {
        if ((bits & from) != 0) {
            handles = static_cast<std::uint8_t>(handles | to);
        }
    }
    return handles;
}

}  // namespace

void ContactReceivers::Scan(const GameObject& object) {
    const std::size_t count = object.ComponentCount();
    // With 3 components scanned and 5 present, only indexes 3 and 4 are visited; restarting at 0
    // would add receivers twice.
    for (; _scanned < count; ++_scanned) {
        Component* c = object.ComponentAt(_scanned);
        if (std::uint8_t handles = HandlesOf(*c); handles != 0) {
            Add({c, handles});
        }
    }
}

void ContactReceivers::Add(Receiver receiver) {
    if (_overflow.empty() && _count < INLINE) {
        _inline[_count++] = receiver;
        return;
    }
    // The first receiver past INLINE copies the earlier ones over, so _overflow holds the whole
    // list in order and takes every later one.
    if (_overflow.empty()) {
        _overflow.assign(_inline.begin(), _inline.begin() + static_cast<std::ptrdiff_t>(_count));
    }
    _overflow.push_back(receiver);
}

}  // namespace eng
