#pragma once

#include <functional>
#include <string>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "common/AdvertisementEvents.h"
#include "common/Booster.h"
#include "core/DateTime.h"
#include "core/Event.h"
#include "boot/BaseBoot.h"

class GameBalanceSettings;
namespace eng {
class IAdMediation;
}

// The game's gateway to the ad SDK: starts it once the player's age is known (child-directed
// below 13), keeps the bottom banner, shows rewarded ads for whoever asks (it is the installed
// IRewardedAds), and runs the timed interstitials: every _interstitialCooldown seconds of play a
// gift offer, then an interstitial that grants it; plus the arcade interstitial at most every
// 180 s. Lives across scene loads; boots without the base boot.
class AdvertisementService : public BaseBoot, public IRewardedAds {
  public:
    static constexpr int MAX_CHILDREN_AGE = 13;
    static constexpr int ARCADE_STITIAL_SECONDS = 180;
    static constexpr int STITIAL_CLOSE_MS = 1000;

    static inline eng::Event<bool>& OnSetScreenState = AdvertisementEvents::OnSetScreenState;
    static inline eng::Event<>& OnStartInterstitialTimer =
        AdvertisementEvents::OnStartInterstitialTimer;
    static inline eng::Event<bool>& OnTutorState = AdvertisementEvents::OnTutorState;

    int _interstitialCooldown = 0;
    bool _showBanner = false;
    double _lastInterstitial = 0.0;
    std::function<void(AdvertisementStatus)> _rewardedAdsStatus;
    std::function<void()> _interstitialStatus;
    bool IsProgressed = false;
    bool IsRewardProcess = false;
    bool IsNotGameScreen = false;
    bool IsTutorActive = false;
    eng::CancellationTokenSource _token;
    const GameBalanceSettings* prices = nullptr;
    eng::DateTime ArcadeStitialTime = eng::DateTime::MinValue();

    eng::Task<void> Boot() override;
    void InitSdk(int userAge);
    void InitAd();
    void EnableYoungMode();
    void DisableYoungMode();
    void SetupSegment(const std::string& segmentName, int userAge);

    void ShowBanner();
    void HideBanner();
    void UpdateBannerState();
    void SetTutorState(bool state);
    void SetNotGameScreenState(bool value);

    AdvertisementStatus ShowInterstitialAsync();
    AdvertisementStatus ShowInterstitialIfNeededAsync();
    void ShowArcadeStitial();
    bool CheckArcadeTimer() const;
    void TryLoadInterstitial();
    void StitialClose();
    // Starts a timed chain, unless one is waiting already.
    void SetDelayedInterstitial();
    void ShowInterstitialWithRewardPopup(Booster type);
    void ShowInterstitialWithRewardPopup(int coinsCount);

    void ShowRewardedAsync(const std::string& tag, Callback callback) override;
    void CallRewardEnd(AdvertisementStatus status);

    bool IsSdkStarted() const { return _sdkStarted; }
    bool IsChainWaiting() const { return _chainWaiting; }

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::IAdMediation& Ads() const;
    eng::Task<void> Chain();
    eng::Task<void> ReleaseProgress();
    void OnRewarded();
    void OnRewardedFailed();
    void OnRewardedLoadFailed();
    void OnInterstitialClosed();
    void OnRewardedClosed();
    void OnInitCompleted();

    eng::IAdMediation* _initAds = nullptr;
    eng::IAdMediation* _wiredAds = nullptr;
    bool _sdkStarted = false;
    bool _adsWired = false;
    bool _waitingForAge = false;
    bool _chainWaiting = false;
    bool _rewardedThisShow = false;
};
