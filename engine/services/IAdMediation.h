#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Event.h"

namespace eng {

// The ad-mediation SDK as the game uses it: start with an app key, metadata and a user segment,
// interstitials and rewarded videos (load, ready, show) and a bottom banner. Everything is
// delivered on the main thread, on a later frame than the call that caused it.
class IAdMediation {
  public:
    virtual ~IAdMediation() = default;

    // The app key of the SDK's own settings resource (empty: none configured).
    virtual std::string SettingsAppKey() const = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetSegment(const std::string& name, int age) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // A banner of the standard size at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;
    // Height of the banner in pixels of the 1080×1920 reference layout (0 while none is shown).
    virtual float BannerReferenceHeight() const = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    Event<> OnInitializationCompleted;
    Event<> OnRewardedVideoRewarded;
    // The video was closed; after OnRewardedVideoRewarded when it was watched to the end.
    Event<> OnRewardedVideoClosed;
    Event<> OnRewardedVideoShowFailed;
    Event<> OnRewardedVideoLoadFailed;
    Event<> OnInterstitialShowSucceeded;
    Event<> OnInterstitialClosed;
    Event<> OnInterstitialLoadFailed;
    Event<> OnBannerLoaded;
    // The banner appeared or went away.
    Event<bool> OnBannerVisibilityChanged;
};

}  // namespace eng
