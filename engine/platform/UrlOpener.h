#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Hands web, mail and store addresses to the system's opener. Only http(s) addresses with a
// host, mailto addresses and app-store addresses (market:, itms-apps:) pass; anything else
// (file:, javascript:, a command line, a text with spaces or control characters) is refused and
// logged. The address is passed as one argument to the opener, never through a shell.
class UrlOpener {
  public:
    static constexpr std::size_t MAX_LENGTH = 2048;
    // Gets an address that passed the check; true when the system took it.
    using Launcher = std::function<bool(const std::string& url)>;

    static bool IsAllowed(std::string_view url);
    // False when refused or when the launcher failed.
    static bool Open(std::string_view url);
    // Replaces the system launcher (tests, headless runs); an empty one restores it.
    static void SetLauncher(Launcher launcher);
    // Starts xdg-open with the address, without waiting for it.
    static bool LaunchWithSystem(const std::string& url);
};

}  // namespace eng
