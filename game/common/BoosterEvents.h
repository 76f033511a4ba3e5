#pragma once

#include "common/Booster.h"
#include "core/Event.h"

// The booster inventory's static events, raised by the sessions and panels that sit below the
// inventory; BoosterHolder exposes the same events under its own name.
struct BoosterEvents {
    static inline eng::Event<Booster> OnCallBooster;
    // Refresh every count label.
    static inline eng::Event<> OnUpdateBooster;
    // Make sure every booster has an entry.
    static inline eng::Event<> OnRegenBooster;
};
