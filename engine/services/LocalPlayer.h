#pragma once

#include <string>

namespace eng {

// The player signed in to the game-services provider.
struct LocalPlayer {
    std::string Id;
    std::string DisplayName;

    // The text form written to the log: "<display name> (<id>)".
    std::string ToString() const { return DisplayName + " (" + Id + ")"; }
    bool operator==(const LocalPlayer&) const = default;
};

}  // namespace eng
