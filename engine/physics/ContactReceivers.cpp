#include "physics/ContactReceivers.h"

#include "core/Component.h"
#include "core/GameObject.h"

namespace eng {
namespace {

#if defined(__GNUC__) && !defined(__clang__)
// A component that overrides none of the message handlers: what "not overridden" resolves to.
class PlainComponent final : public Component {};

// g++ can name the function a virtual call on a given object would reach (its "bound member
// function" extension); comparing that with the plain component's tells an override apart without
// calling anything.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using CollisionHandler = void (*)(Component*, const Collision2D&);
using TriggerHandler = void (*)(Component*, Collider2D&);

Component& Plain() {
    static PlainComponent plain;
    return plain;
}

template <class Handler, class Member>
bool Overrides(Component& component, Member member) {
    return reinterpret_cast<Handler>(component.*member) !=
           reinterpret_cast<Handler>(Plain().*member);
}

std::uint8_t HandlesOf(Component& c) {
    using R = ContactReceivers;
    std::uint8_t handles = 0;
    auto add = [&handles](bool overrides, std::uint8_t bit) {
        if (overrides) {
            handles |= bit;
        }
    };
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionEnter2D), R::COLLISION_ENTER);
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionStay2D), R::COLLISION_STAY);
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionExit2D), R::COLLISION_EXIT);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerEnter2D), R::TRIGGER_ENTER);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerStay2D), R::TRIGGER_STAY);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerExit2D), R::TRIGGER_EXIT);
    return handles;
}
#pragma GCC diagnostic pop
#else
// Without a way to see overrides, every component gets every message.
std::uint8_t HandlesOf(Component&) {
    return 0x3F;
}
#endif

}  // namespace

void ContactReceivers::Scan(const GameObject& object) {
    const std::size_t count = object.ComponentCount();
    for (; _scanned < count; ++_scanned) {
        Component* c = object.ComponentAt(_scanned);
        if (std::uint8_t handles = HandlesOf(*c); handles != 0) {
            _receivers.push_back({c, handles});
        }
    }
}

}  // namespace eng
