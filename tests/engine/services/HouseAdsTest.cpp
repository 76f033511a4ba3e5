/*
 * Drives the house ad provider and the banner in a stepped engine world, pressing their buttons by
 * object path and recording what the game would hear. Start() takes a provider through
 * initialisation and loading, and its two subscriptions append to one list, so tests can compare
 * the order of reward and close. Places opened through AdTargets go to a second list. Three tests
 * follow a rewarded video through the close question, the reward and the button that leads to a
 * place, and the last one checks the choice of places and the tap for the banner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "services/AdTargets.h"
#include "services/FakeLocalization.h"
#include "services/Services.h"
#include "services/house/HouseAdView.h"
#include "services/house/HouseAds.h"
#include "services/house/HouseBanner.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// The target decides whether a campaign may be shown, as it is matched against the places
// installed in SetUp. The name is what a test later reads back from the ad's name label.
eng::HouseCampaign Campaign(const std::string& name, const std::string& target) {
    eng::HouseCampaign campaign;
    campaign.Name = name;
    campaign.Art = "mascot_cat";
    campaign.Target = target;
    campaign.Button = name + "_button";
    return campaign;
}

class HouseAdsTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto localization = std::make_unique<eng::FakeLocalization>();
        localization->Texts["en"]["house_ad_close_question"] =
            "Close the video? You will lose the reward.";
        localization->Texts["ru"]["house_ad_close_question"] =
            "Закрыть видео? Награда будет потеряна.";
        // Ownership moves to Services in the next statement, so the plain pointer has to be taken
        // first. It lets a test switch the language later and must not be used after
        // Services::Reset().
        texts = localization.get();
        eng::Services::SetLocalization(std::move(localization));
        // The callback captures this fixture, so the targets have to be reset in TearDown before
        // the fixture is gone.
        eng::AdTargets::Install({"arcade", "daily_board"},
                                [this](const std::string& place) { opened.push_back(place); });
    }
    // The provider goes first, while the world and the services it ran with still exist. The
    // services go last, after the base class has taken its own part down.
    void TearDown() override {
        ads.reset();
        eng::AdTargets::Reset();
        EngineFixture::TearDown();
        eng::Services::Reset();
    }

    // A provider that starts and has one rewarded video ready.
    eng::HouseAds& Start(std::vector<eng::HouseCampaign> campaigns, int rewardedSeconds = 10) {
        eng::HouseAdsSettings settings;
        settings.AppKey = "test";
        settings.LatencyMs = 0;
        settings.RewardedSeconds = rewardedSeconds;
        settings.Campaigns = std::move(campaigns);
        ads = std::make_unique<eng::HouseAds>(settings);
        // Subscribed before Init, so no event of the provider's run can be missed.
        ads->OnRewardedVideoRewarded.Subscribe([this] { events.push_back("rewarded"); });
        ads->OnRewardedVideoClosed.Subscribe([this] {
            events.push_back("closed");
            // The place opens only after the game heard of the close.
            closedBeforePlace = opened.empty();
        });
        // Loading is asked for only after initialisation has had its frames. With a latency of 0,
        // two steps are allowed for each of the two.
        ads->Init("test");
        Step(2);
        ads->LoadRewardedVideo();
        Step(2);
        return *ads;
    }

    eng::ui::Button* ButtonAt(const std::string& path) {
        eng::GameObject* object = world->Find(path);
        return object != nullptr ? object->GetComponent<eng::ui::Button>() : nullptr;
    }
    // A missing object counts as inactive, so an expected false holds both for an object that is
    // hidden and for one that was not created.
    bool Active(const std::string& path) {
        eng::GameObject* object = world->Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    eng::FakeLocalization* texts = nullptr;
    std::unique_ptr<eng::HouseAds> ads;
    std::vector<std::string> events;
    std::vector<std::string> opened;
    // Starts as false, so a test in which no close is ever reported cannot pass the check on it.
    bool closedBeforePlace = false;
};

TEST_F(HouseAdsTest, ClosingARunningVideoAsksFirstAndOnlyAConfirmedCloseGivesTheRewardUp) {
    texts->Language = "ru";
    Start({Campaign("arcade_name", "arcade")});
    ads->ShowRewardedVideo();
    RunSeconds(3.0);
    ASSERT_TRUE(ButtonAt("HouseAd/Close")->Press());
    Step(1);
    ASSERT_TRUE(Active("HouseAd/Question"));
    EXPECT_EQ("Закрыть видео? Награда будет потеряна.",
              world->Find("HouseAd/Question/Card/Text")->GetComponent<eng::ui::Text>()->GetText());
    EXPECT_TRUE(ads->IsShowing());
    // The video stands still while the player decides.
    eng::HouseAdView* view = world->Find("HouseAd")->GetComponent<eng::HouseAdView>();
    // About 7 of the 10 seconds are left here. The 20 seconds that follow would run far past the
    // end if the question did not hold the clock, and would show as a changed value and a
    // "rewarded" event.
    const float left = view->SecondsLeft();
    RunSeconds(20.0);
    EXPECT_FLOAT_EQ(left, view->SecondsLeft());
    EXPECT_TRUE(events.empty());

    // Kept: the video runs on to its end and pays.
    ASSERT_TRUE(ButtonAt("HouseAd/Question/Card/Stay")->Press());
    Step(1);
    EXPECT_FALSE(Active("HouseAd/Question"));
    // 8 seconds are enough for the roughly 7 that were left when the question came up.
    RunSeconds(8.0);
    EXPECT_EQ(std::vector<std::string>{"rewarded"}, events);
    // At its end the close button closes without a question.
    ASSERT_TRUE(ButtonAt("HouseAd/Close")->Press());
    Step(2);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ((std::vector<std::string>{"rewarded", "closed"}), events);
}

TEST_F(HouseAdsTest, AConfirmedEarlyCloseEndsTheVideoWithoutTheReward) {
    Start({Campaign("arcade_name", "arcade")});
    ads->ShowRewardedVideo();
    RunSeconds(2.0);
    ASSERT_TRUE(ButtonAt("HouseAd/Close")->Press());
    Step(1);
    ASSERT_TRUE(ButtonAt("HouseAd/Question/Card/Leave")->Press());
    Step(2);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(std::vector<std::string>{"closed"}, events);
    EXPECT_TRUE(opened.empty());
    // Only about 8 of the 10 seconds were left at the close, so 15 more would bring out a late
    // reward if the video were still counting.
    RunSeconds(15.0);
    EXPECT_EQ(std::vector<std::string>{"closed"}, events);
}

TEST_F(HouseAdsTest, AnAdOnlyPromotesPlacesTheGameNamedAndItsButtonOpensThePlaceAfterTheClose) {
    // The first campaign's target is not among the installed places, so the second one has to be
    // shown although it comes later in the list.
    Start({Campaign("elsewhere", "a_game_that_is_not_here"), Campaign("daily_name", "daily_board")},
          2);
    ads->ShowRewardedVideo();
    Step(1);
    EXPECT_EQ("daily_name", world->Find("HouseAd/Name")->GetComponent<eng::ui::Text>()->GetText());
    // Leaving through the place must not cost the reward: the button waits for the end.
    EXPECT_FALSE(Active("HouseAd/Install"));
    RunSeconds(2.5);
    ASSERT_TRUE(Active("HouseAd/Install"));
    ASSERT_TRUE(ButtonAt("HouseAd/Install")->Press());
    Step(2);
    // The close button is not touched in this test: pressing the place's button closes the ad as
    // well, after the reward that the end of the 2 second video gave.
    EXPECT_EQ((std::vector<std::string>{"rewarded", "closed"}), events);
    EXPECT_EQ(std::vector<std::string>{"daily_board"}, opened);
    EXPECT_TRUE(closedBeforePlace);
}

TEST_F(HouseAdsTest, TheBannerSkipsUnknownPlacesAndATapOpensTheShownOne) {
    eng::HouseBanner& banner =
        eng::HouseBanner::Create({Campaign("gone", "nowhere"), Campaign("arcade_name", "arcade")});
    Step(1);
    EXPECT_EQ("arcade", banner.Shown().Target);
    ASSERT_TRUE(ButtonAt("HouseBanner/Strip")->Press());
    // No step lies between the press and this check, so the banner must open the place within the
    // press itself, unlike the video, which has to close first.
    EXPECT_EQ(std::vector<std::string>{"arcade"}, opened);
    // Turning on, it comes back to the one place it may show.
    RunSeconds(eng::HouseBanner::TURN_SECONDS + 0.5);
    EXPECT_EQ("arcade", banner.Shown().Target);
    // A place that was not installed is refused with false and does not reach the callback, so the
    // list keeps its single entry.
    EXPECT_FALSE(eng::AdTargets::Open("nowhere"));
    EXPECT_EQ(std::vector<std::string>{"arcade"}, opened);
}

}  // namespace
