/*
 * Plays the part of an ad SDK with the game's own campaigns: loads take a set delay and may fail,
 * and results come back as events. A full-screen ad goes from Load through Loaded to a ready flag,
 * which showing it uses up; HouseAdView then runs the ad and reports back through callbacks. The
 * time scale is zero while the ad is up, and EndShow restores it. Delayed work goes through
 * AfterLatency, which watches _alive so that nothing runs on a destroyed provider.
 */
#include "services/house/HouseAds.h"

#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "services/AdTargets.h"
#include "services/house/HouseAdView.h"
#include "services/house/HouseBanner.h"

namespace eng {
namespace {

// Waits the load time in real time, then reports back unless the provider is gone.
Task<void> AfterLatency(int milliseconds, std::weak_ptr<int> alive, std::function<void()> then) {
    // Unscaled, because a load would otherwise stand still while an ad holds the time scale at
    // zero. Even without latency a frame passes, so callers get their events after their own call
    // has returned.
    if (milliseconds > 0) {
        co_await async::Delay(milliseconds, TimeKind::Unscaled);
    } else {
        co_await async::NextFrame();
    }
    if (!alive.expired()) {
        then();
    }
}

}  // namespace

HouseAds::HouseAds(HouseAdsSettings settings) : _settings(std::move(settings)) {}

HouseAds::~HouseAds() {
    // The view is a root object of its own and can outlive the provider, and these two callbacks
    // capture this. OnOpenTarget holds only a copied string and may stay.
    if (HouseAdView* view = _view.Get()) {
        view->OnClosed = nullptr;
        view->OnCompleted = nullptr;
    }
}

void HouseAds::Init(const std::string& appKey) {
    if (appKey.empty()) {
        Log::Warning("House ads: no app key, nothing starts");
        return;
    }
    Log::Info("House ads: starting with app key " + appKey);
    // Raised a frame later, so a listener added right after Init still hears it.
    AfterLatency(0, _alive, [this] {
        _initialized = true;
        OnInitializationCompleted.Raise();
    }).Forget();
}

void HouseAds::ValidateIntegration() {
    Log::Info(std::string("House ads: integration ") + (_initialized ? "started" : "not started") +
              ", " + std::to_string(_settings.Campaigns.size()) + " campaigns, fill " +
              std::to_string(_settings.Fill));
}

void HouseAds::SetMetaData(const std::string& key, const std::string& value) {
    // Only logged, like the segment below; neither affects which campaign is shown.
    Log::Info("House ads: metadata " + key + " = " + value);
}

void HouseAds::SetSegment(const std::string& name, int age) {
    Log::Info("House ads: segment " + name + " age " + std::to_string(age));
}

void HouseAds::Load(Kind kind) {
    // Before initialization a full-screen load is answered with its failure event, so a caller
    // waiting for a result is not left hanging. LoadBanner checks first and never gets here
    // uninitialized.
    if (!_initialized) {
        AfterLatency(0, _alive, [this, kind] {
            if (kind == Kind::Interstitial) {
                OnInterstitialLoadFailed.Raise();
            } else if (kind == Kind::Rewarded) {
                OnRewardedVideoLoadFailed.Raise();
            }
        }).Forget();
        return;
    }
    AfterLatency(_settings.LatencyMs, _alive, [this, kind] { Loaded(kind); }).Forget();
}

void HouseAds::Loaded(Kind kind) {
    std::uniform_real_distribution<float> roll(0.0f, 1.0f);
    // The roll lies between 0 and 1, so a fill of 0.25 succeeds about one time in four and 0 never
    // does. Banners ignore the result.
    const bool filled = _settings.Fill >= 1.0f || roll(_fill) < _settings.Fill;
    switch (kind) {
        case Kind::Interstitial:
            // Both flags are settled before the event, so a handler may ask for another load at
            // once.
            _interstitialLoading = false;
            _interstitialReady = filled;
            if (!filled) {
                OnInterstitialLoadFailed.Raise();
            }
            break;
        case Kind::Rewarded:
            _rewardedLoading = false;
            _rewardedReady = filled;
            if (!filled) {
                OnRewardedVideoLoadFailed.Raise();
            }
            break;
        case Kind::Banner:
            _bannerLoaded = true;
            OnBannerLoaded.Raise();
            break;
    }
}

void HouseAds::LoadInterstitial() {
    if (_interstitialReady || _interstitialLoading) {
        return;
    }
    // Stays false when uninitialized: that path never reaches Loaded, which clears the flag, so
    // later loads would be blocked for good. LoadRewardedVideo does the same.
    _interstitialLoading = _initialized;
    Load(Kind::Interstitial);
}

void HouseAds::LoadRewardedVideo() {
    if (_rewardedReady || _rewardedLoading) {
        return;
    }
    _rewardedLoading = _initialized;
    Load(Kind::Rewarded);
}

void HouseAds::LoadBanner() {
    if (_initialized && !_bannerLoaded) {
        Load(Kind::Banner);
    }
}

const HouseCampaign& HouseAds::NextCampaign() {
    static const HouseCampaign fallback{"Merge Glass", "", "mascot_cat", 0x6A4FE0, "", ""};
    const std::size_t count = _settings.Campaigns.size();
    // Takes turns, trying each campaign at most once per call. With three campaigns and
    // _nextCampaign at 2, entry 2 is tried first, then 0, then 1; if 0 is taken, the counter
    // stands at 4 and the next call starts at 1. An empty list skips the loop and its division by
    // count.
    for (std::size_t tried = 0; tried < count; ++tried) {
        const HouseCampaign& campaign = _settings.Campaigns[_nextCampaign % count];
        ++_nextCampaign;
        if (campaign.Showable()) {
            return campaign;
        }
    }
    return fallback;
}

HouseAdView& HouseAds::Show(bool rewarded, int seconds) {
    const HouseCampaign& campaign = NextCampaign();
    HouseAdView& view = HouseAdView::Create(campaign, rewarded, seconds);
    if (!campaign.Target.empty()) {
        std::string target = campaign.Target;
        view.OnOpenTarget = [target] { AdTargets::Open(target); };
    }
    _view = Ref<HouseAdView>(&view);
    // Saved before it is set to zero. The IsShowing checks in the callers keep a second ad from
    // saving that zero as the scale to restore.
    _scaleBefore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    Log::Info(std::string("House ads: showing ") +
              (rewarded ? "a rewarded video" : "an interstitial"));
    return view;
}

void HouseAds::EndShow() {
    _view = Ref<HouseAdView>();
    // The app may have lost its focus meanwhile; it then sets the scale itself when it returns.
    if (!_paused) {
        Time::SetTimeScale(_scaleBefore);
    }
}

void HouseAds::ShowInterstitial() {
    if (!_interstitialReady || IsShowing()) {
        Log::Warning("House ads: no interstitial is ready to show");
        return;
    }
    // Used up by the show, so the next one needs a new load.
    _interstitialReady = false;
    HouseAdView& view = Show(false, _settings.InterstitialSeconds);
    AfterLatency(0, _alive, [this] { OnInterstitialShowSucceeded.Raise(); }).Forget();
    view.OnClosed = [this](bool) {
        // Comes before the event, so listeners find the view released and, unless the app is
        // paused, the time scale restored.
        EndShow();
        OnInterstitialClosed.Raise();
    };
}

void HouseAds::ShowRewardedVideo() {
    if (!_rewardedReady || IsShowing()) {
        // Unlike an interstitial, a refused video is reported by an event as well, a frame later.
        AfterLatency(0, _alive, [this] { OnRewardedVideoShowFailed.Raise(); }).Forget();
        return;
    }
    _rewardedReady = false;
    HouseAdView& view = Show(true, _settings.RewardedSeconds);
    view.OnCompleted = [this] { OnRewardedVideoRewarded.Raise(); };
    // The flag is ignored because OnCompleted has already raised the reward; a video closed early
    // raises only the closed event.
    view.OnClosed = [this](bool) {
        EndShow();
        OnRewardedVideoClosed.Raise();
        // The next video is fetched at once, as the SDK does after a show.
        LoadRewardedVideo();
    };
}

void HouseAds::DisplayBanner() {
    _bannerWanted = true;
    if (!_bannerLoaded) {
        return;
    }
    // Created on first display, then only hidden and shown again. The event is raised on a real
    // change, so repeated calls stay quiet.
    if (_banner.Get() == nullptr) {
        _banner = Ref<HouseBanner>(&HouseBanner::Create(_settings.Campaigns));
        OnBannerVisibilityChanged.Raise(true);
        return;
    }
    if (!_banner->GetGameObject().ActiveSelf()) {
        _banner->GetGameObject().SetActive(true);
        OnBannerVisibilityChanged.Raise(true);
    }
}

void HouseAds::HideBanner() {
    _bannerWanted = false;
    if (HouseBanner* banner = _banner.Get();
        banner != nullptr && banner->GetGameObject().ActiveSelf()) {
        banner->GetGameObject().SetActive(false);
        OnBannerVisibilityChanged.Raise(false);
    }
}

bool HouseAds::IsBannerShown() const {
    const HouseBanner* banner = _banner.Get();
    return banner != nullptr && banner->GetGameObject().ActiveSelf();
}

float HouseAds::BannerReferenceHeight() const {
    return IsBannerShown() ? HouseBanner::REFERENCE_HEIGHT : 0.0f;
}

void HouseAds::OnApplicationPause(bool paused) {
    // Read by EndShow: an ad closed while the app is paused leaves the time scale alone.
    _paused = paused;
}

}  // namespace eng
