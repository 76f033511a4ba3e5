/*
 * Turns the lower-case names of keys, pad buttons and pad axes into their enum values. Single
 * letters and digits are computed from their character; every other name goes through a linear
 * search of a constant table, one per kind of control. Matching is exact, so an unknown, empty or
 * upper-case name gives nullopt.
 */
#include "input/InputNames.h"

#include <array>
#include <utility>

namespace eng {
namespace {

// Returns the first entry whose key equals the whole name; T and N are deduced from the table, so
// one search serves all three kinds.
template <class T, std::size_t N>
std::optional<T> Find(const std::array<std::pair<std::string_view, T>, N>& table,
                      std::string_view name) {
    for (const auto& [key, value] : table) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Relies on A to Z standing together and in order in KeyCode: "c" is 2 past 'a', so it
        // gives A + 2, which is C.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (name[0] - '0'));
    }
    // Keep the size equal to the number of rows: a spare slot would have an empty key and make an
    // empty name match as Unknown.
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 14> KEYS{{
        {"backspace", KeyCode::Backspace},
        {"delete", KeyCode::Delete},
        {"enter", KeyCode::Enter},
        {"left", KeyCode::Left},
        {"right", KeyCode::Right},
        {"up", KeyCode::Up},
        {"down", KeyCode::Down},
        {"home", KeyCode::Home},
        {"end", KeyCode::End},
        {"tab", KeyCode::Tab},
        {"escape", KeyCode::Back},
        {"back", KeyCode::Back},
        {"space", KeyCode::Space},
        {"f11", KeyCode::F11},
    }};
    return Find(KEYS, name);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    // Here a spare slot would turn an empty name into South, the enum's zero value.
    static constexpr std::array<std::pair<std::string_view, PadButton>, 15> BUTTONS{{
        {"a", PadButton::South},
        {"b", PadButton::East},
        {"x", PadButton::West},
        {"y", PadButton::North},
        {"back", PadButton::Back},
        {"guide", PadButton::Guide},
        {"start", PadButton::Start},
        {"leftstick", PadButton::LeftStick},
        {"rightstick", PadButton::RightStick},
        {"leftshoulder", PadButton::LeftShoulder},
        {"rightshoulder", PadButton::RightShoulder},
        {"dpup", PadButton::DPadUp},
        {"dpdown", PadButton::DPadDown},
        {"dpleft", PadButton::DPadLeft},
        {"dpright", PadButton::DPadRight},
    }};
    return Find(BUTTONS, name);
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PadAxis>, 6> AXES{{
        {"leftx", PadAxis::LeftX},
        {"lefty", PadAxis::LeftY},
        {"rightx", PadAxis::RightX},
        {"righty", PadAxis::RightY},
        {"lefttrigger", PadAxis::LeftTrigger},
        {"righttrigger", PadAxis::RightTrigger},
    }};
    return Find(AXES, name);
}

}  // namespace eng
