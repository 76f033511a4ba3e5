/*
 * Runs the advertisement service against a fake mediation and simulated time. A test stores an
 * age, boots the service and raises the static events that start the interstitial wait or ask for
 * an arcade ad. It then advances the clock and reads the offers, the fake's counters, the player's
 * holdings and the captured log. Because the events are static and outlive a service, handlers are
 * removed between tests, and tests that build several services destroy one before starting the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdvertisementService.h"
#include "startup/CommonData.h"
#include "startup/NeutralAgeScreenManager.h"
#include "common/MessageEvents.h"
#include "core/Log.h"
#include "game/shell/ShellFixture.h"
#include "services/FakeAdMediation.h"

namespace {

using Pair = std::pair<std::string, std::string>;

// Collects what the service sends out. Calling an entry of offers plays the part of the player who
// accepts that gift.
class AdvertisementServiceTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CommonData::Reset();
        // The cast down is valid because the object is created as a FakeAdMediation in the same
        // statement. The services own it; this pointer only borrows it.
        ads = &static_cast<eng::FakeAdMediation&>(
            eng::Services::SetAds(std::make_unique<eng::FakeAdMediation>()));
        record = &MakeRecord();
        // Booster and coin notices feed the same list, so a test does not need to know which kind
        // of gift was offered.
        boostSub = NoticeEvents::OnShowMessageBoost.Subscribe(
            [this](Booster, std::function<void()> confirm) {
                offers.push_back(std::move(confirm));
            });
        coinSub = NoticeEvents::OnShowMessageCoins.Subscribe(
            [this](int, std::function<void()> confirm) { offers.push_back(std::move(confirm)); });
        noAdSub = MessageEvents::NotStitial.Subscribe([this] { ++noAd; });
    }
    void TearDown() override {
        // These handlers capture the fixture, while the events live on after it. Left subscribed,
        // the next test's events would call into a destroyed object.
        NoticeEvents::OnShowMessageBoost.Unsubscribe(boostSub);
        NoticeEvents::OnShowMessageCoins.Unsubscribe(coinSub);
        MessageEvents::NotStitial.Unsubscribe(noAdSub);
        NeutralAgeScreenManager::OnApplyUserAge.Clear();
        ShellFixture::TearDown();
        CommonData::Reset();
    }

    // The service with a stored age, booted, with an interstitial and a video loaded.
    AdvertisementService& Start(int age = 30) {
        // The age has to be stored before the component exists and boots, since this is how the
        // service learns it without the age event.
        eng::SettingsStore::Instance().SetInt("user_age", age);
        service =
            eng::GameObject::Create("AdvertisementService")->AddComponent<AdvertisementService>();
        // Boot is started without waiting for it. The four frames that follow let it finish, so
        // callers get a service that is ready.
        service->Boot().Forget();
        Step(4);
        return *service;
    }

    // What the player holds: coins plus one per booster.
    int Wealth() const {
        int total = record->Coins;
        // A record without booster data counts as holding no boosters.
        if (record->BoostersData) {
            for (const auto& [name, count] : *record->BoostersData) {
                // Each booster weighs 1000, so 50 coins and two boosters give 2050. The sum moves
                // whether the gift is coins or a booster.
                total += count * 1000;
            }
        }
        return total;
    }

    eng::FakeAdMediation* ads = nullptr;
    SaveData* record = nullptr;
    // Points to the service created last. Tests that destroy it at once must call Start again
    // before using it.
    AdvertisementService* service = nullptr;
    std::vector<std::function<void()>> offers;
    int noAd = 0;
    eng::LogCapture log;
    std::uint64_t boostSub = 0;
    std::uint64_t coinSub = 0;
    std::uint64_t noAdSub = 0;
};

TEST_F(AdvertisementServiceTest, TheAgeSetsTheChildDirectedTableInOrderAndTheSegment) {
    // The expected list is compared as a whole with what the fake recorded, so a changed order, a
    // missing key or a repeated key fails the test.
    const std::vector<std::string> keys = {"is_child_directed",    "AdMob_TFCD",
                                           "AdColony_COPPA",       "AppLovin_AgeRestrictedUser",
                                           "InMobi_AgeRestricted", "Mintegral_COPPA",
                                           "Vungle_coppa",         "Pangle_COPPA",
                                           "HouseAds_coppa",       "AdMob_MaxContentRating"};
    struct Case {
        int age;
        const char* yes;
        const char* one;
        const char* rating;
        bool segment;
    };
    // Twelve and thirteen are the two sides of the limit. At 12 the flags are on, the rating is PG
    // and a "children" segment is sent; at 13 the flags are off, the rating is MA and no segment
    // is sent.
    for (const Case& c : {Case{12, "true", "1", "MAX_AD_CONTENT_RATING_PG", true},
                          Case{13, "false", "0", "MAX_AD_CONTENT_RATING_MA", false}}) {
        // The same fake serves both ages, so the first round's entries must go before the second
        // is compared.
        ads->MetaData.clear();
        ads->Segments.clear();
        AdvertisementService& s = Start(c.age);
        std::vector<Pair> expected;
        for (const std::string& key : keys) {
            // Two keys differ from the rest: one takes "1" or "0", the other a rating name. The
            // remaining eight take "true" or "false".
            expected.emplace_back(key, key == "Pangle_COPPA"             ? c.one
                                       : key == "AdMob_MaxContentRating" ? c.rating
                                                                         : c.yes);
        }
        EXPECT_EQ(expected, ads->MetaData) << c.age;
        using Segments = std::vector<std::pair<std::string, int>>;
        const Segments segments = c.segment ? Segments{{"children", 12}} : Segments{};
        EXPECT_EQ(segments, ads->Segments);
        EXPECT_TRUE(ads->Initialized);
        EXPECT_EQ("test-key", ads->AppKey);
        EXPECT_TRUE(ads->IsBannerShown());
        eng::GameObject::DestroyImmediate(&s.GetGameObject());
    }
}

TEST_F(AdvertisementServiceTest, WithoutAnAgeOrAKeyNoAdIsAsked) {
    service = eng::GameObject::Create("AdvertisementService")->AddComponent<AdvertisementService>();
    Step(3);
    EXPECT_FALSE(ads->Initialized);
    std::vector<AdvertisementStatus> answers;
    // The request is answered within the call, with no step in between. The player is told once
    // that there is no ad, and the reward flag must not stay set, because a set flag holds back
    // interstitials.
    service->ShowRewardedAsync("rew", [&](AdvertisementStatus s) { answers.push_back(s); });
    EXPECT_EQ(std::vector<AdvertisementStatus>{AdvertisementStatus::NotLoaded}, answers);
    EXPECT_EQ(1, noAd);
    EXPECT_FALSE(service->IsRewardProcess);

    // The age arrives: the SDK starts; without a key it only validates.
    ads->ConfiguredKey.clear();
    NeutralAgeScreenManager::OnApplyUserAge.Raise(12);
    Step(3);
    EXPECT_FALSE(ads->Initialized);
    EXPECT_TRUE(ads->Validated);
    EXPECT_TRUE(log.Contains("Ads: young mode"));
}

TEST_F(AdvertisementServiceTest, After240SecondsTheGiftIsOfferedShownAndGrantedOnce) {
    Start();
    const int before = Wealth();
    AdvertisementService::OnStartInterstitialTimer.Raise();
    // The two runs enclose the limit: nothing at 239 seconds, an offer at 240.5.
    RunSeconds(239.0);
    EXPECT_TRUE(offers.empty());
    RunSeconds(1.5);
    ASSERT_EQ(1u, offers.size());
    // The log texts are matched exactly as the service writes them, spelling included.
    EXPECT_EQ(1u, log.Count("Stert stitial delay", eng::LogLevel::Error));
    offers[0]();
    EXPECT_TRUE(ads->ShowingInterstitial);
    // Accepting only opens the ad. The gift arrives after the ad has ended.
    EXPECT_EQ(before, Wealth());
    ads->CloseInterstitial();  // show-succeeded and closed: two end events
    Step();
    // Only a difference is checked, since the gift may be coins or a booster.
    EXPECT_NE(before, Wealth());
    const int granted = Wealth();
    EXPECT_EQ(1, eng::SettingsStore::Instance().GetInt("Session"));
    EXPECT_EQ(1u, log.Count("UnsetDelay"));
    // A new wait has begun with the show.
    EXPECT_TRUE(service->IsChainWaiting());
    RunSeconds(2.0);
    // Two seconds later the holdings are unchanged, so the second end event did not grant the gift
    // again.
    EXPECT_EQ(granted, Wealth());
    RunSeconds(240.0);
    EXPECT_EQ(2u, offers.size());
}

TEST_F(AdvertisementServiceTest, EachReasonToHoldBackLogsAndWaitsAgain) {
    struct Case {
        std::function<void(AdvertisementService&)> hold;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[](AdvertisementService& s) { s.IsRewardProcess = true; },
         "Stitial was canceled by rewardProcess"},
        {[](AdvertisementService&) { AdvertisementService::OnSetScreenState.Raise(true); },
         "Stitial was canceled by IsNotGameScreen"},
        {[](AdvertisementService&) { AdvertisementService::OnTutorState.Raise(true); },
         "Stitial was canceled by tutor"},
    };
    for (const Case& c : cases) {
        log.Clear();
        offers.clear();
        AdvertisementService& s = Start();
        // The hold is in place before the wait starts and is still there when it ends, which is
        // the moment the service has to decide.
        c.hold(s);
        AdvertisementService::OnStartInterstitialTimer.Raise();
        RunSeconds(241.0);
        EXPECT_TRUE(offers.empty()) << c.line;
        EXPECT_EQ(1u, log.Count(c.line, eng::LogLevel::Error));
        // One line comes from the first wait and one from the wait begun after the refusal. At 241
        // seconds the second wait is one second old, so a third line would mean the chain restarts
        // too often.
        EXPECT_EQ(2u, log.Count("Stert stitial delay", eng::LogLevel::Error));
        EXPECT_TRUE(s.IsChainWaiting());
        eng::GameObject::DestroyImmediate(&s.GetGameObject());
        // Empties the static events so that the next case's service is the only one listening.
        AdvertisementService::OnSetScreenState.Clear();
        AdvertisementService::OnTutorState.Clear();
    }
}

TEST_F(AdvertisementServiceTest, ARewardedAdDuringTheWaitRestartsItsFullLength) {
    Start();
    AdvertisementService::OnStartInterstitialTimer.Raise();
    RunSeconds(200.0);
    std::vector<AdvertisementStatus> answers;
    service->ShowRewardedAsync("rew", [&](AdvertisementStatus s) { answers.push_back(s); });
    EXPECT_TRUE(service->IsRewardProcess);
    ads->FinishRewarded(true);
    EXPECT_EQ(std::vector<AdvertisementStatus>{AdvertisementStatus::Completed}, answers);
    EXPECT_FALSE(service->IsRewardProcess);
    // This reaches 260 seconds after the start. The first wait would have made its offer at 240,
    // so an empty list proves it was cancelled.
    RunSeconds(60.0);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(1u, log.Count("Stitial was canceled by token", eng::LogLevel::Error));
    // The video ended at 200 seconds, so the new wait ends at 440. This run reaches 441.
    RunSeconds(181.0);
    EXPECT_EQ(1u, offers.size());
}

TEST_F(AdvertisementServiceTest, AVideoClosedBeforeItsRewardEndsTheRequestAsFailed) {
    Start();
    std::vector<AdvertisementStatus> answers;
    service->ShowRewardedAsync("rew", [&](AdvertisementStatus s) { answers.push_back(s); });
    ads->FinishRewarded(false);
    // Comparing the whole list also checks that the callback ran only once.
    EXPECT_EQ(std::vector<AdvertisementStatus>{AdvertisementStatus::Failed}, answers);
    EXPECT_FALSE(service->IsRewardProcess);
    EXPECT_TRUE(log.Contains("Rewarded end with Failed"));
}

TEST_F(AdvertisementServiceTest, RepeatedStartsKeepOneChainSoOffersComeAtTheInterval) {
    Start();
    for (int i = 0; i < 3; ++i) {
        AdvertisementService::OnStartInterstitialTimer.Raise();
    }
    service->ShowInterstitialAsync();  // shown at once: starts no second chain either
    ads->CloseInterstitial();
    ads->SetInterstitialReady(true);
    EXPECT_EQ(1u, log.Count("Stert stitial delay"));
    RunSeconds(241.0);
    // Separate chains for the repeated starts would each bring an offer of their own at 240
    // seconds.
    EXPECT_EQ(1u, offers.size());
}

TEST_F(AdvertisementServiceTest, TheArcadeInterstitialComesAtMostEvery180SecondsAndGrantsNoMore) {
    Start();
    AdvertisementService::OnStartInterstitialTimer.Raise();
    RunSeconds(100.0);
    AdvertisementEvents::OnShowArcadeStitial.Raise();
    // At 100 seconds the arcade interval, which runs from boot, has not passed, so the request
    // shows nothing.
    EXPECT_EQ(0, ads->InterstitialShows);

    RunSeconds(141.0);  // the timed offer, confirmed and shown
    ASSERT_EQ(1u, offers.size());
    offers[0]();
    ads->CloseInterstitial();
    RunSeconds(2.0);
    const int granted = Wealth();

    ads->SetInterstitialReady(true);
    AdvertisementEvents::OnShowArcadeStitial.Raise();  // 243 s since boot: due
    // The first show was the timed offer, only two seconds earlier. The arcade ad still appears,
    // so its 180 seconds are not counted from the timed one.
    EXPECT_EQ(2, ads->InterstitialShows);
    ads->CloseInterstitial();
    RunSeconds(2.0);
    // Closing an arcade ad pays nothing; only the accepted timed offer changed the holdings.
    EXPECT_EQ(granted, Wealth());
    ads->SetInterstitialReady(true);
    AdvertisementEvents::OnShowArcadeStitial.Raise();  // just shown: not again
    EXPECT_EQ(2, ads->InterstitialShows);
    // With the two seconds above, 183 seconds have passed since the last arcade show.
    RunSeconds(181.0);
    AdvertisementEvents::OnShowArcadeStitial.Raise();
    EXPECT_EQ(3, ads->InterstitialShows);
}

}  // namespace
