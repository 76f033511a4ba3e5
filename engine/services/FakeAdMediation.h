#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/IAdMediation.h"

namespace eng {

// A scriptable ad SDK for tests: records every call (metadata and segment in order), fills or
// refuses loads as told, and lets the test end a shown ad (watched to the end or closed early).
class FakeAdMediation : public IAdMediation {
  public:
    bool Fill = true;
    // Frames from a load to its answer.
    int LoadFrames = 1;
    // What SettingsAppKey answers, and the key Init was given.
    std::string ConfiguredKey = "test-key";
    std::string AppKey;
    bool Initialized = false;
    bool Validated = false;
    bool Paused = false;
    std::vector<std::pair<std::string, std::string>> MetaData;
    std::vector<std::pair<std::string, int>> Segments;
    int InterstitialLoads = 0;
    int RewardedLoads = 0;
    int InterstitialShows = 0;
    int RewardedShows = 0;
    bool ShowingInterstitial = false;
    bool ShowingRewarded = false;

    std::string SettingsAppKey() const override { return ConfiguredKey; }
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override { Validated = true; }
    void SetMetaData(const std::string& key, const std::string& value) override {
        MetaData.emplace_back(key, value);
    }
    void SetSegment(const std::string& name, int age) override { Segments.emplace_back(name, age); }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _interstitialReady; }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return _rewardedReady; }
    void ShowRewardedVideo() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    bool IsBannerShown() const override { return _bannerShown; }
    float BannerReferenceHeight() const override { return _bannerShown ? 150.0f : 0.0f; }
    void OnApplicationPause(bool paused) override { Paused = paused; }

    // Ends the shown interstitial (the SDK's show-succeeded, then closed).
    void CloseInterstitial();
    // Ends the shown rewarded video: watched to the end (rewarded, then closed) or closed early.
    void FinishRewarded(bool watchedToTheEnd);
    // Makes an ad ready (or not) at once, without a load.
    void SetInterstitialReady(bool ready) { _interstitialReady = ready; }
    void SetRewardedReady(bool ready) { _rewardedReady = ready; }

  private:
    bool _interstitialReady = false;
    bool _rewardedReady = false;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace eng
