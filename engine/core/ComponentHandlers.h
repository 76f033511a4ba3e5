#pragma once

#include <cstdint>
#include <type_traits>

namespace eng {

class Component;

// Which of the per-frame and physics message handlers a component's class overrides, so that the
// frame loop and contact delivery skip the ones that would only run the empty defaults. Decided
// at compile time where the component is added: naming a handler through the class gives a
// member of Component itself exactly when no class on the way down overrides it.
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
        // Not a handler: the class's collision handlers never read a stay's points and normal.
        STAYS_WITHOUT_POINTS = 1 << 9,
        ALL = (1 << 10) - 1,
    };

    // The bits of class T (Base is Component; a parameter only so that this header needs no more
    // than its name). An override must be public, as the handlers are.
    template <class T, class Base = Component>
    static constexpr std::uint16_t Of() {
        static_assert(std::is_base_of_v<Base, T>);
        std::uint16_t bits = 0;
        auto add = [&bits](bool overrides, std::uint16_t bit) {
            if (overrides) {
                bits = static_cast<std::uint16_t>(bits | bit);
            }
        };
        add(!std::is_same_v<decltype(&T::Update), decltype(&Base::Update)>, UPDATE);
        add(!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Base::FixedUpdate)>, FIXED_UPDATE);
        add(!std::is_same_v<decltype(&T::LateUpdate), decltype(&Base::LateUpdate)>, LATE_UPDATE);
        add(!std::is_same_v<decltype(&T::OnCollisionEnter2D), decltype(&Base::OnCollisionEnter2D)>,
            COLLISION_ENTER);
        add(!std::is_same_v<decltype(&T::OnCollisionStay2D), decltype(&Base::OnCollisionStay2D)>,
            COLLISION_STAY);
        add(!std::is_same_v<decltype(&T::OnCollisionExit2D), decltype(&Base::OnCollisionExit2D)>,
            COLLISION_EXIT);
        add(!std::is_same_v<decltype(&T::OnTriggerEnter2D), decltype(&Base::OnTriggerEnter2D)>,
            TRIGGER_ENTER);
        add(!std::is_same_v<decltype(&T::OnTriggerStay2D), decltype(&Base::OnTriggerStay2D)>,
            TRIGGER_STAY);
        add(!std::is_same_v<decltype(&T::OnTriggerExit2D), decltype(&Base::OnTriggerExit2D)>,
            TRIGGER_EXIT);
        add(!T::READS_CONTACT_POINTS, STAYS_WITHOUT_POINTS);
        return bits;
    }
};

}  // namespace eng
