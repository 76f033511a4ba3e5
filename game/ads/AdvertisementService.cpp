/*
 * Bridges the ad service and the rest of the game by turning events and calls into ad requests,
 * and ad callbacks into rewards. Awake hooks up the events and waits for the age if need be;
 * InitSdk then sets the age flags and starts the SDK, and its completion leads to InitAd, which
 * wires the callbacks and loads the first ads. Interstitials come from a repeating timed wait, the
 * arcade event or a direct call, and a gift stored beforehand is paid out through StitialClose. A
 * rewarded request holds its callback until CallRewardEnd, which also restarts the timed wait.
 */
#include "ads/AdvertisementService.h"

#include <array>
#include <utility>

#include "ads/AdPauseBehavior.h"
#include "startup/CommonData.h"
#include "startup/NeutralAgeScreenManager.h"
#include "async/Async.h"
#include "common/BoosterEvents.h"
#include "common/MessageEvents.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Saturating.h"
#include "core/SettingsStore.h"
#include "core/Time.h"
#include "merge/GameBalanceSettings.h"
#include "persistence/BoosterCounts.h"
#include "persistence/PlayerRecord.h"
#include "services/IAdMediation.h"
#include "services/Services.h"

namespace {

// Written as 1 whenever an interstitial gift is granted, be it coins or a booster.
constexpr const char* SESSION_SETTING = "Session";
// The ninth network of the child-directed table is our own house network.
constexpr const char* NINTH_NETWORK_COPPA = "HouseAds_coppa";

// One metadata key with its value for either mode, so both modes write the same set of keys and
// neither leaves one unset.
struct MetaEntry {
    const char* Key;
    const char* Young;
    const char* NotYoung;
};

// Values are passed as text in the form each row gives: the Pangle row uses 1 and 0 where the
// other flags use true and false, and the last row names a content rating instead of a flag.
constexpr std::array<MetaEntry, 10> YOUNG_MODE_TABLE{{
    {"is_child_directed", "true", "false"},
    {"AdMob_TFCD", "true", "false"},
    {"AdColony_COPPA", "true", "false"},
    {"AppLovin_AgeRestrictedUser", "true", "false"},
    {"InMobi_AgeRestricted", "true", "false"},
    {"Mintegral_COPPA", "true", "false"},
    {"Vungle_coppa", "true", "false"},
    {"Pangle_COPPA", "1", "0"},
    {NINTH_NETWORK_COPPA, "true", "false"},
    {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_PG", "MAX_AD_CONTENT_RATING_MA"},
}};

}  // namespace

// Looked up on each call instead of being cached, so the service may be exchanged; _initAds and
// _wiredAds remember which one holds our subscriptions.
eng::IAdMediation& AdvertisementService::Ads() const {
    return eng::Services::Ads();
}

// The game events and the IRewardedAds slot are set up before the age is looked at, because a
// known age runs InitSdk right here. With no age yet, the SDK start is left to OnApplyUserAge.
void AdvertisementService::Awake() {
    _interstitialCooldown = CommonData::InterstitialIntervalValue;
    _token = eng::CancellationTokenSource();
    if (prices == nullptr) {
        prices = &GameBalanceSettings::Shared();
    }
    GetGameObject().DontDestroyOnLoad();
    OnSetScreenState.Subscribe(this, &AdvertisementService::SetNotGameScreenState);
    OnStartInterstitialTimer.Subscribe(this, &AdvertisementService::SetDelayedInterstitial);
    OnTutorState.Subscribe(this, &AdvertisementService::SetTutorState);
    AdvertisementEvents::OnShowArcadeStitial.Subscribe(this,
                                                       &AdvertisementService::ShowArcadeStitial);
    IRewardedAds::Install(this);
    int age = 0;
    if (NeutralAgeScreenManager::TryGetUserAge(age)) {
        InitSdk(age);
    } else {
        // Tells InitSdk and OnDestroy that there is an age subscription to remove.
        _waitingForAge = true;
        NeutralAgeScreenManager::OnApplyUserAge.Subscribe(this, &AdvertisementService::InitSdk);
    }
}

// Undoes each subscription of Awake, InitSdk and InitAd. A new Subscribe in any of them needs its
// counterpart here, or the event would keep a handler on a destroyed object.
void AdvertisementService::OnDestroy() {
    OnSetScreenState.Unsubscribe(this, &AdvertisementService::SetNotGameScreenState);
    OnStartInterstitialTimer.Unsubscribe(this, &AdvertisementService::SetDelayedInterstitial);
    OnTutorState.Unsubscribe(this, &AdvertisementService::SetTutorState);
    AdvertisementEvents::OnShowArcadeStitial.Unsubscribe(this,
                                                         &AdvertisementService::ShowArcadeStitial);
    if (_waitingForAge) {
        NeutralAgeScreenManager::OnApplyUserAge.Unsubscribe(this, &AdvertisementService::InitSdk);
    }
    // The remembered pointer is compared with the current service before it is used, since the
    // service that took the subscription may have been removed or replaced by now.
    if (_sdkStarted && eng::Services::HasAds() && &eng::Services::Ads() == _initAds) {
        _initAds->OnInitializationCompleted.Unsubscribe(this,
                                                        &AdvertisementService::OnInitCompleted);
    }
    if (_wiredAds != nullptr && eng::Services::HasAds() && &eng::Services::Ads() == _wiredAds) {
        eng::IAdMediation& ads = *_wiredAds;
        ads.OnRewardedVideoRewarded.Unsubscribe(this, &AdvertisementService::OnRewarded);
        ads.OnRewardedVideoShowFailed.Unsubscribe(this, &AdvertisementService::OnRewardedFailed);
        ads.OnRewardedVideoLoadFailed.Unsubscribe(this,
                                                  &AdvertisementService::OnRewardedLoadFailed);
        ads.OnRewardedVideoClosed.Unsubscribe(this, &AdvertisementService::OnRewardedClosed);
        ads.OnInterstitialShowSucceeded.Unsubscribe(this, &AdvertisementService::StitialClose);
        ads.OnInterstitialClosed.Unsubscribe(this, &AdvertisementService::OnInterstitialClosed);
        ads.OnInterstitialLoadFailed.Unsubscribe(this, &AdvertisementService::TryLoadInterstitial);
        ads.OnBannerLoaded.Unsubscribe(this, &AdvertisementService::UpdateBannerState);
    }
    // Clears the slot only while it still holds this object, so that another installed provider
    // stays in place.
    if (&IRewardedAds::Current() == this) {
        IRewardedAds::Install(nullptr);
    }
    // Ends the wait of a pending chain early; the chain then finds its reference empty and
    // returns.
    _token.Cancel();
}

// Turns the banner on and starts the arcade clock. ArcadeStitialTime begins at the minimum date,
// which would let an arcade interstitial through at once; from here on the first one needs more
// than 180 s.
eng::Task<void> AdvertisementService::Boot() {
    eng::Ref<AdvertisementService> self(this);
    _showBanner = true;
    UpdateBannerState();
    ArcadeStitialTime = eng::Clock::LocalNow();
    co_await eng::async::NextFrame();
}

// Runs its body once per object, whether called from Awake or by the age event. The flag is set
// before the app key is checked, so a later call returns early even after a run without a key.
void AdvertisementService::InitSdk(int userAge) {
    if (_sdkStarted) {
        return;
    }
    if (_waitingForAge) {
        _waitingForAge = false;
        NeutralAgeScreenManager::OnApplyUserAge.Unsubscribe(this, &AdvertisementService::InitSdk);
    }
    _sdkStarted = true;
    eng::IAdMediation& ads = Ads();
    const std::string appKey = ads.SettingsAppKey();
    eng::GameObject* pause = eng::GameObject::Create("AdPauseBehavior");
    pause->DontDestroyOnLoad();
    pause->AddComponent<AdPauseBehavior>();
    // The age flags must reach the SDK before Init, so that it starts with them. The limit is
    // exclusive: age 12 gets young mode, age 13 does not.
    if (userAge < MAX_CHILDREN_AGE) {
        EnableYoungMode();
    } else {
        DisableYoungMode();
    }
    if (appKey.empty()) {
        eng::Log::Warning("The ad SDK cannot start without an app key; no ads this run");
    } else {
        // Kept for OnDestroy, which may run before the SDK reports completion.
        _initAds = &ads;
        ads.OnInitializationCompleted.Subscribe(this, &AdvertisementService::OnInitCompleted);
        ads.Init(appKey);
    }
    ads.ValidateIntegration();
}

// Drops its own subscription first, so one start leads to one InitAd from here.
void AdvertisementService::OnInitCompleted() {
    Ads().OnInitializationCompleted.Unsubscribe(this, &AdvertisementService::OnInitCompleted);
    InitAd();
}

// Besides the flags, this mode puts the player in a segment with a fixed age of 12, whatever the
// real age below 13 is. The other mode sets no segment.
void AdvertisementService::EnableYoungMode() {
    eng::IAdMediation& ads = Ads();
    for (const MetaEntry& entry : YOUNG_MODE_TABLE) {
        ads.SetMetaData(entry.Key, entry.Young);
    }
    eng::Log::Info("Ads: young mode");
    SetupSegment("children", 12);
}

void AdvertisementService::DisableYoungMode() {
    eng::IAdMediation& ads = Ads();
    for (const MetaEntry& entry : YOUNG_MODE_TABLE) {
        ads.SetMetaData(entry.Key, entry.NotYoung);
    }
    eng::Log::Info("Ads: not young mode");
}

void AdvertisementService::SetupSegment(const std::string& segmentName, int userAge) {
    Ads().SetSegment(segmentName, userAge);
}

// May be called again: the callbacks are wired once, while the loads are requested each time. The
// banner is hidden right after its load request, and UpdateBannerState then applies the wanted
// state.
void AdvertisementService::InitAd() {
    eng::IAdMediation& ads = Ads();
    // A second round of subscriptions would run every handler twice per event.
    if (!_adsWired) {
        _adsWired = true;
        _wiredAds = &ads;
        ads.OnRewardedVideoRewarded.Subscribe(this, &AdvertisementService::OnRewarded);
        ads.OnRewardedVideoShowFailed.Subscribe(this, &AdvertisementService::OnRewardedFailed);
        ads.OnRewardedVideoLoadFailed.Subscribe(this, &AdvertisementService::OnRewardedLoadFailed);
        ads.OnRewardedVideoClosed.Subscribe(this, &AdvertisementService::OnRewardedClosed);
        // The gift is paid when the ad starts showing; the close event calls StitialClose too,
        // which pays only if a gift is still stored.
        ads.OnInterstitialShowSucceeded.Subscribe(this, &AdvertisementService::StitialClose);
        ads.OnInterstitialClosed.Subscribe(this, &AdvertisementService::OnInterstitialClosed);
        ads.OnInterstitialLoadFailed.Subscribe(this, &AdvertisementService::TryLoadInterstitial);
        ads.OnBannerLoaded.Subscribe(this, &AdvertisementService::UpdateBannerState);
    }
    ads.LoadInterstitial();
    ads.LoadRewardedVideo();
    ads.LoadBanner();
    ads.HideBanner();
    UpdateBannerState();
}

// Marks the show as rewarded before the request ends, so that the close event of the same video is
// not taken for a failure.
void AdvertisementService::OnRewarded() {
    _rewardedThisShow = true;
    CallRewardEnd(AdvertisementStatus::Completed);
}

void AdvertisementService::OnRewardedFailed() {
    CallRewardEnd(AdvertisementStatus::Failed);
}

void AdvertisementService::OnRewardedLoadFailed() {
    // A load that fails while nobody waits for a video ends no request.
    if (IsRewardProcess) {
        CallRewardEnd(AdvertisementStatus::Failed);
    }
}

// Settles a gift that is still stored, then fetches the next ad so that one can be ready when the
// timer runs out.
void AdvertisementService::OnInterstitialClosed() {
    StitialClose();
    TryLoadInterstitial();
}

void AdvertisementService::OnRewardedClosed() {
    // Closed before the reward: the request ends as failed instead of waiting for good.
    if (!_rewardedThisShow && IsRewardProcess) {
        CallRewardEnd(AdvertisementStatus::Failed);
    }
    _rewardedThisShow = false;
}

// Also the handler for a failed interstitial load, so a failure leads straight to another request
// unless an ad is ready.
void AdvertisementService::TryLoadInterstitial() {
    if (!Ads().IsInterstitialReady()) {
        Ads().LoadInterstitial();
    }
}

// The one place where _showBanner reaches the SDK. It also runs on each loaded banner, so a banner
// that arrives while it is unwanted is hidden again.
void AdvertisementService::UpdateBannerState() {
    if (_showBanner) {
        Ads().DisplayBanner();
    } else {
        Ads().HideBanner();
    }
}

void AdvertisementService::ShowBanner() {
    _showBanner = true;
    UpdateBannerState();
}

void AdvertisementService::HideBanner() {
    _showBanner = false;
    UpdateBannerState();
}

// Overrides earlier ShowBanner and HideBanner calls: an active tutorial hides the banner and its
// end shows it. The chain reads IsTutorActive and makes no offer meanwhile.
void AdvertisementService::SetTutorState(bool state) {
    IsTutorActive = state;
    _showBanner = !state;
    UpdateBannerState();
}

void AdvertisementService::SetNotGameScreenState(bool value) {
    IsNotGameScreen = value;
}

// Returns at once in spite of its name: Completed means that the show was requested, not that the
// ad was watched. Both outcomes ask for a new timed wait, and without a ready ad a load is
// requested for next time.
AdvertisementStatus AdvertisementService::ShowInterstitialAsync() {
    eng::IAdMediation& ads = Ads();
    if (ads.IsInterstitialReady()) {
        _lastInterstitial = eng::Time::UnscaledTime();
        ads.ShowInterstitial();
        SetDelayedInterstitial();
        return AdvertisementStatus::Completed;
    }
    if (MessageEvents::NotStitial.HasSubscribers()) {
        MessageEvents::NotStitial.Raise();
    }
    ads.LoadInterstitial();
    SetDelayedInterstitial();
    return AdvertisementStatus::Failed;
}

// The gap must be longer than the cooldown: with 60 s, a call after exactly 60 s returns Failed
// and one after 60.1 s goes on. Failed thus covers both too early and no ad ready.
AdvertisementStatus AdvertisementService::ShowInterstitialIfNeededAsync() {
    if (eng::Time::UnscaledTime() - _lastInterstitial > _interstitialCooldown) {
        return ShowInterstitialAsync();
    }
    return AdvertisementStatus::Failed;
}

// Turns the tick difference of two local clock readings into seconds. Exactly 180 s is still too
// early.
bool AdvertisementService::CheckArcadeTimer() const {
    const double elapsed =
        static_cast<double>(eng::Clock::LocalNow().Ticks() - ArcadeStitialTime.Ticks()) /
        static_cast<double>(eng::DateTime::TICKS_PER_SECOND);
    return elapsed > ARCADE_STITIAL_SECONDS;
}

// The clock restarts whether or not an ad was ready, so a missed show also costs another 180 s.
void AdvertisementService::ShowArcadeStitial() {
    if (!CheckArcadeTimer()) {
        return;
    }
    ShowInterstitialAsync();
    ArcadeStitialTime = eng::Clock::LocalNow();
}

void AdvertisementService::SetDelayedInterstitial() {
    // One chain at a time: a start while one waits would add a chain that never ends.
    if (_chainWaiting) {
        return;
    }
    _chainWaiting = true;
    Chain().Forget();
}

// Waits out the cooldown, then either waits again in full or makes one offer and ends. A blocked
// offer is not retried soon: with a cooldown of 60 s, one refused at 60 s is looked at again at
// 120 s. The next chain starts through ShowInterstitialAsync.
eng::Task<void> AdvertisementService::Chain() {
    eng::Ref<AdvertisementService> self(this);
    while (true) {
        eng::FlowLog::Error("Stert stitial delay");
        // The cooldown is in seconds and the delay in milliseconds, so 60 becomes 60000. Scaled
        // time follows the game's time scale.
        const eng::WaitResult waited = co_await eng::async::Delay(
            _interstitialCooldown * 1000, eng::TimeKind::Scaled, _token.Token());
        // Must come before any member is read, because the object can be destroyed during the
        // wait.
        if (!self) {
            co_return;
        }
        if (waited == eng::WaitResult::Cancelled) {
            eng::FlowLog::Error("Stitial was canceled by token");
            // Without a new source the next wait would be handed the token that is already
            // cancelled.
            _token = eng::CancellationTokenSource();
            continue;
        }
        if (IsRewardProcess) {
            eng::FlowLog::Error("Stitial was canceled by rewardProcess");
            continue;
        }
        if (IsNotGameScreen) {
            eng::FlowLog::Error("Stitial was canceled by IsNotGameScreen");
            continue;
        }
        if (IsTutorActive) {
            eng::FlowLog::Error("Stitial was canceled by tutor");
            continue;
        }
        if (!Ads().IsInterstitialReady()) {
            continue;
        }
        break;
    }
    // Cleared before the offer, because the show calls SetDelayedInterstitial, which would return
    // early on a set flag and leave no timer running.
    _chainWaiting = false;
    const GameBalanceSettings& balance =
        prices != nullptr ? *prices : GameBalanceSettings::Shared();
    // An even draw between 0 and 1. Coins with an empty amount list fall back to a booster, and an
    // empty booster list leads to a plain interstitial without a gift.
    const bool coins = eng::ShellRandom::Range(0, 2) == 0;
    if (coins && !balance.InterstitialAmount.empty()) {
        const int i =
            eng::ShellRandom::Range(0, static_cast<int>(balance.InterstitialAmount.size()));
        ShowInterstitialWithRewardPopup(balance.InterstitialAmount[static_cast<std::size_t>(i)]);
    } else if (!balance.InterstitialBoosters.empty()) {
        const int j =
            eng::ShellRandom::Range(0, static_cast<int>(balance.InterstitialBoosters.size()));
        ShowInterstitialWithRewardPopup(balance.InterstitialBoosters[static_cast<std::size_t>(j)]);
    } else {
        ShowInterstitialAsync();
    }
}

// Stores the gift before the popup is raised, because confirm may run immediately and the payout
// happens in StitialClose. A newer offer replaces a gift that was not paid out. Without a player
// record the gift grants nothing.
void AdvertisementService::ShowInterstitialWithRewardPopup(Booster type) {
    _interstitialStatus = [type] {
        if (PlayerRecord::Get() == nullptr) {
            return;
        }
        PlayerRecord::GrantBooster(type, 1, true);
        eng::SettingsStore::Instance().SetInt(SESSION_SETTING, 1);
    };
    eng::Ref<AdvertisementService> self(this);
    // The popup may keep this callback longer than the service lives, hence the checked reference.
    auto confirm = [self] {
        if (self) {
            self->ShowInterstitialAsync();
        }
    };
    if (NoticeEvents::OnShowMessageBoost.HasSubscribers()) {
        NoticeEvents::OnShowMessageBoost.Raise(type, confirm);
    } else {
        confirm();
    }
}

// The coin version of the offer above, chosen by the int argument: the same order of storing,
// asking and showing, with its own popup event.
void AdvertisementService::ShowInterstitialWithRewardPopup(int coinsCount) {
    _interstitialStatus = [coinsCount] {
        if (PlayerRecord::Get() == nullptr) {
            return;
        }
        PlayerRecord::GrantCoins(coinsCount, CoinNotice::Popup);
        eng::SettingsStore::Instance().SetInt(SESSION_SETTING, 1);
    };
    eng::Ref<AdvertisementService> self(this);
    auto confirm = [self] {
        if (self) {
            self->ShowInterstitialAsync();
        }
    };
    if (NoticeEvents::OnShowMessageCoins.HasSubscribers()) {
        NoticeEvents::OnShowMessageCoins.Raise(coinsCount, confirm);
    } else {
        confirm();
    }
}

// Reached from both the show and the close event. IsProgressed ignores repeats for 1000 ms; a
// later close passes that check but finds the gift already taken.
void AdvertisementService::StitialClose() {
    if (IsProgressed) {
        return;
    }
    IsProgressed = true;
    eng::Log::Info("UnsetDelay");
    if (_interstitialStatus) {
        // Taken out of the member before it runs, so the same gift cannot be paid twice.
        std::function<void()> gift = std::move(_interstitialStatus);
        _interstitialStatus = nullptr;
        gift();
    }
    ReleaseProgress().Forget();
}

eng::Task<void> AdvertisementService::ReleaseProgress() {
    eng::Ref<AdvertisementService> self(this);
    co_await eng::async::Delay(STITIAL_CLOSE_MS);
    if (self) {
        IsProgressed = false;
    }
}

// The callback gets NotLoaded at once if no video is available; otherwise it is kept for
// CallRewardEnd. IsRewardProcess stays set during the show and keeps the chain from making an
// offer.
void AdvertisementService::ShowRewardedAsync(const std::string& tag, Callback callback) {
    (void)tag;
    IsRewardProcess = true;
    eng::IAdMediation& ads = Ads();
    if (_sdkStarted && ads.IsRewardedVideoAvailable()) {
        // Stored before the show call, so that a result arriving during that call finds its
        // callback.
        _rewardedAdsStatus = std::move(callback);
        _rewardedThisShow = false;
        ads.ShowRewardedVideo();
        return;
    }
    if (MessageEvents::NotStitial.HasSubscribers()) {
        MessageEvents::NotStitial.Raise();
    }
    IsRewardProcess = false;
    if (callback) {
        callback(AdvertisementStatus::NotLoaded);
    }
}

// Common end of a rewarded request, for success and failure alike. The flag is lowered before the
// callback runs, so the callback sees no request in progress.
void AdvertisementService::CallRewardEnd(AdvertisementStatus status) {
    eng::Log::Info(std::string("Rewarded end with ") + AdvertisementStatusName(status));
    IsRewardProcess = false;
    // Every waiting chain starts its wait again: no interstitial right after a rewarded ad.
    _token.Cancel();
    if (_rewardedAdsStatus) {
        // Emptied before the call, so that a callback which asks for another video can store its
        // own without having it wiped here.
        Callback callback = std::move(_rewardedAdsStatus);
        _rewardedAdsStatus = nullptr;
        callback(status);
    }
}
