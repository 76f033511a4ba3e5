#pragma once

#include <string_view>

// The board service's rules for a display name, checked before asking it, so the player learns
// at once what to change: 3 to 16 ASCII letters, digits, spaces and "_ - .", no space at either
// end nor two in a row. Uniqueness only the service can tell.
namespace BoardNameRules {

enum class Fault { None, Length, Characters, Spaces };

Fault Check(std::string_view name);

}  // namespace BoardNameRules
