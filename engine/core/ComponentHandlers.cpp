#include "core/ComponentHandlers.h"

#include "core/Component.h"

namespace eng {
namespace {

#if defined(__GNUC__) && !defined(__clang__)
// A component that overrides none of the handlers: what "not overridden" resolves to.
class PlainComponent final : public Component {};

// g++ can name the function a virtual call on a given object would reach (its "bound member
// function" extension); comparing that with the plain component's tells an override apart without
// calling anything.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using FrameHandler = void (*)(Component*);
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

std::uint16_t Detect(Component& c) {
    using H = ComponentHandlers;
    std::uint16_t bits = 0;
    auto add = [&bits](bool overrides, std::uint16_t bit) {
        if (overrides) {
            bits = static_cast<std::uint16_t>(bits | bit);
        }
    };
    add(Overrides<FrameHandler>(c, &Component::Update), H::UPDATE);
    add(Overrides<FrameHandler>(c, &Component::FixedUpdate), H::FIXED_UPDATE);
    add(Overrides<FrameHandler>(c, &Component::LateUpdate), H::LATE_UPDATE);
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionEnter2D), H::COLLISION_ENTER);
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionStay2D), H::COLLISION_STAY);
    add(Overrides<CollisionHandler>(c, &Component::OnCollisionExit2D), H::COLLISION_EXIT);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerEnter2D), H::TRIGGER_ENTER);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerStay2D), H::TRIGGER_STAY);
    add(Overrides<TriggerHandler>(c, &Component::OnTriggerExit2D), H::TRIGGER_EXIT);
    return bits;
}
#pragma GCC diagnostic pop
#else
std::uint16_t Detect(Component&) {
    return ComponentHandlers::ALL;
}
#endif

}  // namespace

std::uint16_t ComponentHandlers::Of(Component& component) {
    return Detect(component);
}

}  // namespace eng
