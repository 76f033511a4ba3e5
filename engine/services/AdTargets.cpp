/*
 * Keeps one process-wide list of places and the function that opens them, replaced as a whole by
 * Install and Reset. Open relies on Knows, which refuses even a listed name while no opener is
 * set.
 */
#include "services/AdTargets.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"

namespace eng {
namespace {

struct Installed {
    std::vector<std::string> Targets;
    AdTargets::Opener Opener;
};

// Built on first use, so it exists however early the first call comes.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

void AdTargets::Install(std::vector<std::string> targets, Opener opener) {
    Current() = Installed{std::move(targets), std::move(opener)};
}

void AdTargets::Reset() {
    Current() = Installed{};
}

bool AdTargets::Knows(std::string_view target) {
    const Installed& installed = Current();
    return installed.Opener && std::find(installed.Targets.begin(), installed.Targets.end(),
                                         target) != installed.Targets.end();
}

// Knows has also checked that the opener is set, so calling it below cannot throw for being empty.
bool AdTargets::Open(std::string_view target) {
    if (!Knows(target)) {
        Log::Warning("An ad asked for the unknown place '" + std::string(target) + "'");
        return false;
    }
    Log::Info("An ad opens the place " + std::string(target));
    // A copy: the place may install other places while it opens.
    Opener opener = Current().Opener;
    opener(std::string(target));
    return true;
}

}  // namespace eng
