#pragma once

#include "common/Booster.h"
#include "core/Event.h"

// The message pop-up's static events. Boosters, rewards and the ad service sit below the pop-up
// and raise these; PopupMessege exposes the same events under its own name. A raiser skips an
// event nobody listens to.
struct MessageEvents {
    // Coins were granted.
    static inline eng::Event<int> OnGetMoney;
    // One booster was granted.
    static inline eng::Event<Booster> OnGetBooster;
    // A coin price could not be paid.
    static inline eng::Event<> NotEnoughtMoney;
    // No ad was available.
    static inline eng::Event<> NotStitial;
};
