#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The places in the app a house ad may lead to, by name ("arcade", ...), and how to open one.
// The app installs them; an ad for a place it does not name is never shown, so no ad's button
// leads nowhere. Main thread only.
class AdTargets {
  public:
    using Opener = std::function<void(const std::string& target)>;

    static void Install(std::vector<std::string> targets, Opener opener);
    // Back to no places at all.
    static void Reset();
    static bool Knows(std::string_view target);
    // Opens the place; false (and nothing happens) for a place the app did not name.
    static bool Open(std::string_view target);
};

}  // namespace eng
