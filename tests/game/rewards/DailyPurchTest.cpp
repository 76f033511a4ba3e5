/*
 * Plays the daily rewarded-ad button against a stub ad service, first through one day's allowance
 * and then with records last used on different dates. A raised click ends in a request to the
 * stub, which answers inside that same call, so coins, label and visibility can be checked on the
 * next line. The save record carries the count and the date of use, and it is filled before the
 * button is built because the button's first state depends on both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/DailyPurch.h"
#include "common/AdvertisementEvents.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "game/shell/ShellFixture.h"
#include "merge/GameBalanceSettings.h"
#include "ui/Text.h"

namespace {

// A rewarded ad that always ends as told.
class AnsweringAds : public IRewardedAds {
  public:
    AdvertisementStatus Answer = AdvertisementStatus::Completed;
    int Requests = 0;
    void ShowRewardedAsync(const std::string&, Callback callback) override {
        ++Requests;
        callback(Answer);
    }
};

class DailyPurchTest : public shell_testing::ShellFixture {
  protected:
    // The object is off while its fields are set, so that when it is switched on the component
    // finds its button, label, ad service and prices in place.
    DailyPurch& MakeButtonObject() {
        eng::ui::RectTransform& rect = eng::ui::RectTransform::Create("DailyAd", nullptr);
        rect.GetGameObject().SetActive(false);
        auto* daily = rect.GetGameObject().AddComponent<DailyPurch>();
        daily->_button = rect.GetGameObject().AddComponent<eng::ui::Button>();
        daily->_text = eng::ui::RectTransform::Create("Text", &rect.GetGameObject())
                           .GetGameObject()
                           .AddComponent<eng::ui::Text>();
        daily->_service = &ads;
        balance.DailyAmount = 50;
        daily->prices = &balance;
        rect.GetGameObject().SetActive(true);
        return *daily;
    }

    AnsweringAds ads;
    GameBalanceSettings balance;
};

TEST_F(DailyPurchTest, FiveWatchesADayThenTheButtonHides) {
    SaveData& record = MakeRecord();
    const int coins = record.Coins;
    DailyPurch& daily = MakeButtonObject();
    EXPECT_EQ("50      5/5", daily._text->GetText());
    // A failed ad pays nothing and uses up no watch: the first completed one below still brings
    // the label to 4/5.
    ads.Answer = AdvertisementStatus::Failed;
    daily._button->OnClick.Raise();
    EXPECT_EQ(coins, record.Coins);
    ads.Answer = AdvertisementStatus::Completed;
    for (int watch = 1; watch <= 4; ++watch) {
        daily._button->OnClick.Raise();
        EXPECT_EQ("50      " + std::to_string(5 - watch) + "/5", daily._text->GetText());
    }
    // The fifth watch hides the button instead of showing 0/5. Five completed ads at 50 coins make
    // the 250 checked below.
    daily._button->OnClick.Raise();
    EXPECT_FALSE(daily.GetGameObject().ActiveSelf());
    EXPECT_EQ(coins + 250, record.Coins);
    EXPECT_EQ(5, record.interactNumDaily);
    EXPECT_EQ(eng::Clock::LocalNow().Day(), record.lastInterctDaily.Day());
}

TEST_F(DailyPurchTest, ANewCalendarDateCountsAgainEvenWithTheSameDayNumber) {
    const eng::DateTime now = eng::Clock::LocalNow();
    struct Case {
        eng::DateTime last;
        bool shown;
    };
    const std::vector<Case> cases = {
        {now.AddSeconds(-60.0), false},  // five watches today
        {now.AddDays(-1.0), true},       // yesterday
        {now.AddDays(-30.0), true},      // a month ago: same day number (22 Nov and 22 Dec)
    };
    // Thirty days back gives the same day number only across a 30-day month; on other dates the
    // last case would prove nothing, so the test stops here.
    ASSERT_EQ(now.Day(), now.AddDays(-30.0).Day());
    for (const Case& c : cases) {
        SaveData& record = MakeRecord();
        record.lastInterctDaily = c.last;
        // The count is used up in every case, so the date alone decides whether the button shows.
        record.interactNumDaily = 5;
        DailyPurch& daily = MakeButtonObject();
        EXPECT_EQ(c.shown, daily.GetGameObject().ActiveSelf());
        if (c.shown) {
            EXPECT_EQ("50      5/5", daily._text->GetText());
        }
        eng::GameObject::DestroyImmediate(&daily.GetGameObject());
        eng::GameObject::DestroyImmediate(&save->GetGameObject());
    }
}

}  // namespace
