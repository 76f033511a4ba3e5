/*
 * Imitates an ad service without real ads: loads answer through deferred callbacks, and the caller
 * ends a showing ad with CloseInterstitial or FinishRewarded. A successful load sets a ready flag
 * and a show uses it up, so each ad shown needs a load before it.
 */
#include "services/FakeAdMediation.h"

#include "services/internal/FrameDelivery.h"

namespace eng {

void FakeAdMediation::Init(const std::string& appKey) {
    AppKey = appKey;
    services::DeliverLater(1, _alive, [this] {
        Initialized = true;
        OnInitializationCompleted.Raise();
    });
}

void FakeAdMediation::LoadInterstitial() {
    ++InterstitialLoads;
    services::DeliverLater(LoadFrames, _alive, [this] {
        // Fill is read when the answer is delivered, so changing it meanwhile affects loads
        // already under way.
        if (Fill) {
            _interstitialReady = true;
        } else {
            OnInterstitialLoadFailed.Raise();
        }
    });
}

void FakeAdMediation::ShowInterstitial() {
    ++InterstitialShows;
    // An unready show is counted but raises no event, unlike the rewarded one, which reports
    // failure.
    if (!_interstitialReady) {
        return;
    }
    _interstitialReady = false;
    ShowingInterstitial = true;
}

void FakeAdMediation::CloseInterstitial() {
    if (!ShowingInterstitial) {
        return;
    }
    ShowingInterstitial = false;
    OnInterstitialShowSucceeded.Raise();
    OnInterstitialClosed.Raise();
}

void FakeAdMediation::LoadRewardedVideo() {
    ++RewardedLoads;
    services::DeliverLater(LoadFrames, _alive, [this] {
        if (Fill) {
            _rewardedReady = true;
        } else {
            OnRewardedVideoLoadFailed.Raise();
        }
    });
}

void FakeAdMediation::ShowRewardedVideo() {
    ++RewardedShows;
    if (!_rewardedReady) {
        OnRewardedVideoShowFailed.Raise();
        return;
    }
    _rewardedReady = false;
    ShowingRewarded = true;
}

void FakeAdMediation::FinishRewarded(bool watchedToTheEnd) {
    if (!ShowingRewarded) {
        return;
    }
    ShowingRewarded = false;
    // The reward is raised before the close; stopping early raises only the close.
    if (watchedToTheEnd) {
        OnRewardedVideoRewarded.Raise();
    }
    OnRewardedVideoClosed.Raise();
}

void FakeAdMediation::LoadBanner() {
    services::DeliverLater(1, _alive, [this] {
        _bannerLoaded = true;
        OnBannerLoaded.Raise();
    });
}

void FakeAdMediation::DisplayBanner() {
    // Events mark changes only, and a request before loading is not remembered.
    if (_bannerLoaded && !_bannerShown) {
        _bannerShown = true;
        OnBannerVisibilityChanged.Raise(true);
    }
}

void FakeAdMediation::HideBanner() {
    if (_bannerShown) {
        _bannerShown = false;
        OnBannerVisibilityChanged.Raise(false);
    }
}

}  // namespace eng
