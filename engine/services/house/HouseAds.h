#pragma once

#include <memory>
#include <random>

#include "core/Object.h"
#include "services/IAdMediation.h"
#include "services/house/HouseAdsSettings.h"

namespace eng {

class HouseAdView;
class HouseBanner;

// The embedded ad SDK: house ads for the studio's other games. Loads take the configured
// latency (real time) and get an ad with the configured fill; a shown ad is a full-screen view
// drawn by the provider (HouseAdView), the banner a strip along the bottom (HouseBanner). While
// a full-screen ad is up the game stands still (time scale 0), as when a phone's ad covers the
// app. Nothing runs before Init with a non-empty key.
class HouseAds : public IAdMediation {
  public:
    explicit HouseAds(HouseAdsSettings settings);
    ~HouseAds() override;

    const HouseAdsSettings& Settings() const { return _settings; }

    std::string SettingsAppKey() const override { return _settings.AppKey; }
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetSegment(const std::string& name, int age) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _interstitialReady; }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return _rewardedReady; }
    void ShowRewardedVideo() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    bool IsBannerShown() const override;
    float BannerReferenceHeight() const override;
    void OnApplicationPause(bool paused) override;

    bool IsShowing() const { return _view.Get() != nullptr; }

  private:
    enum class Kind { Interstitial, Rewarded, Banner };
    void Load(Kind kind);
    void Loaded(Kind kind);
    HouseAdView& Show(bool rewarded, int seconds);
    void EndShow();
    const HouseCampaign& NextCampaign();

    HouseAdsSettings _settings;
    bool _initialized = false;
    bool _interstitialReady = false;
    bool _rewardedReady = false;
    bool _interstitialLoading = false;
    bool _rewardedLoading = false;
    bool _bannerLoaded = false;
    bool _bannerWanted = false;
    bool _paused = false;
    float _scaleBefore = 1.0f;
    std::size_t _nextCampaign = 0;
    std::mt19937 _fill{20240611u};
    Ref<HouseAdView> _view;
    Ref<HouseBanner> _banner;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace eng
