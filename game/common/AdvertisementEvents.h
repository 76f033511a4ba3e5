#pragma once

#include <functional>
#include <string>

#include "core/Event.h"

// Outcome of a rewarded ad, as the ad service reports it to its callers.
enum class AdvertisementStatus : int { NotLoaded = 0, Completed = 1, Failed = 2 };

inline const char* AdvertisementStatusName(AdvertisementStatus status) {
    switch (status) {
        case AdvertisementStatus::NotLoaded:
            return "NotLoaded";
        case AdvertisementStatus::Completed:
            return "Completed";
        case AdvertisementStatus::Failed:
            return "Failed";
    }
    return "NotLoaded";
}

// The ad service's static events. They live here, below every subsystem, because the play
// sessions, the save module and the panels raise them while the ad service itself sits above
// them; AdvertisementService exposes the same events under its own name.
struct AdvertisementEvents {
    // true: a screen outside play is shown.
    static inline eng::Event<bool> OnSetScreenState;
    static inline eng::Event<> OnStartInterstitialTimer;
    // true while a tutorial script runs.
    static inline eng::Event<bool> OnTutorState;
    // An arcade level starts: the ad service shows its arcade interstitial when one is due.
    static inline eng::Event<> OnShowArcadeStitial;
};

// What callers need of the ad service: a rewarded ad with a completion. Until an ad service is
// installed, every request completes at once with NotLoaded, which every caller handles.
class IRewardedAds {
  public:
    using Callback = std::function<void(AdvertisementStatus)>;
    virtual ~IRewardedAds() = default;
    virtual void ShowRewardedAsync(const std::string& tag, Callback callback) = 0;

    static IRewardedAds& Current();
    static void Install(IRewardedAds* ads);
};
