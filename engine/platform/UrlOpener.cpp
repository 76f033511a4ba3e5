/*
 * Checks an address against a short list of schemes and hands it to a launcher: the custom one if
 * set, else xdg-open as a child process. Open runs IsAllowed first, so either launcher gets the
 * address after that check. LaunchWithSystem does no check itself, so direct callers have to call
 * IsAllowed. It returns once the child has started and leaves reaping it to a detached thread.
 */
#include "platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "core/Log.h"

extern char** environ;

namespace eng {
namespace {

// A function-local static, so it exists whenever it is first asked for, even during the start-up
// of other statics.
UrlOpener::Launcher& CustomLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

std::string LowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    std::string scheme(url.substr(0, colon));
    const bool wellFormed =
        std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!wellFormed) {
        return {};
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > MAX_LENGTH) {
        return false;
    }
    // Spaces and control characters never belong in an address; refusing them keeps odd text
    // from reaching the opener.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        })) {
        return false;
    }
    const std::string scheme = LowerScheme(url);
    // With an empty scheme this drops one character, which the length check above guarantees; the
    // result is then unused.
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow "//": "https:/x" and "https://" open nothing sensible.
        if (rest.substr(0, 2) != "//") {
            return false;
        }
        const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !host.empty() && host[0] != '@' && host[0] != ':';
    }
    if (scheme == "mailto" || scheme == "market" || scheme == "itms-apps") {
        return !rest.empty();
    }
    return false;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        const std::string scheme = LowerScheme(url);
        // The log names the scheme and leaves the address itself out.
        Log::Warning("Refused to open an address" + (scheme.empty()
                                                         ? std::string(" without a known scheme")
                                                         : " with scheme '" + scheme + "'"));
        return false;
    }
    const std::string address(url);
    if (const Launcher& launcher = CustomLauncher()) {
        return launcher(address);
    }
    return LaunchWithSystem(address);
}

void UrlOpener::SetLauncher(Launcher launcher) {
    CustomLauncher() = std::move(launcher);
}

bool UrlOpener::LaunchWithSystem(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not write into our standard output (the automation channel) nor hold
    // our sockets and files open.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    std::string program = "xdg-open";
    // posix_spawnp wants mutable char pointers, hence the local copies.
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno.
    if (error != 0) {
        Log::Warning(std::string("Cannot open the address with the system: ") +
                     std::strerror(error));
        return false;
    }
    // Reap the opener when it ends so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; EINTR means try again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace eng
