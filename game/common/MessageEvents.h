#pragma once

#include <functional>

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

// The pre-interstitial notice's static events: the ad service sits below the notice and asks it to
// tell the player what the coming ad rewards; `then` runs once the player confirms.
// PreInterstitialCanvas exposes the same events under its own name.
struct NoticeEvents {
    static inline eng::Event<Booster, std::function<void()>> OnShowMessageBoost;
    static inline eng::Event<int, std::function<void()>> OnShowMessageCoins;
};
