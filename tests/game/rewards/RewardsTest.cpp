/*
 * Checks three pieces of reward UI against a save record and the message events: the daily reward
 * panel, the popup that announces gains, and the notice with a confirm button. The fixture
 * supplies short texts with {0} placeholders and records the money and booster events it hears, so
 * a test can compare what was shown, what was saved and what was announced. Panels and popups move
 * over time, so the tests run the clock between raising an event and checking that something has
 * opened or gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/MessageEvents.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "game/shell/ShellFixture.h"
#include "merge/GameBalanceSettings.h"
#include "merge/InputController.h"
#include "rewards/DailyRewardScreen.h"
#include "rewards/PopupMessege.h"
#include "rewards/PreInterstitialCanvas.h"
#include "ui/Text.h"

namespace {

class RewardsTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        localization->Texts["en"] = {{"MoneyPop", "You got {0} coins!"},
                                     {"BoosterPop", "You got {0}!"},
                                     {"Destroy_loc", "Bomb"},
                                     {"Upgrade_loc", "Arrow"},
                                     {"Message", "Watch and get {0}"},
                                     {"coins", "coins"},
                                     {"NEM", "Short"}};
        balance.DailyEntryRewardAmount = {30, 70};
        balance.DailyEntryRewardBoosters = {Booster::Destroy, Booster::Upgrade};
        // The handlers write into this fixture's vectors while the events are reached statically,
        // so the ids are kept for TearDown to unsubscribe with; a handler left behind would write
        // into a destroyed fixture.
        moneySub =
            MessageEvents::OnGetMoney.Subscribe([this](int amount) { money.push_back(amount); });
        boosterSub =
            MessageEvents::OnGetBooster.Subscribe([this](Booster b) { boosters.push_back(b); });
    }
    void TearDown() override {
        MessageEvents::OnGetMoney.Unsubscribe(moneySub);
        MessageEvents::OnGetBooster.Unsubscribe(boosterSub);
        ShellFixture::TearDown();
    }

    // A bare object is enough for a picture, since the tests look only at whether it is active.
    eng::GameObject* Picture(const char* name, eng::GameObject* parent) {
        return eng::GameObject::Create(name, parent);
    }

    DailyRewardScreen& MakeDaily() {
        DailyRewardScreen& panel =
            MakePanel<DailyRewardScreen>("DailyReward", UIState::DailyReward);
        panel._booster1obj = Picture("Booster1", &panel.GetGameObject());
        panel._booster2obj = Picture("Booster2", &panel.GetGameObject());
        panel._booster3obj = Picture("Coins", &panel.GetGameObject());
        panel._take = MakeButton("Take", panel);
        panel.settings = &balance;
        return panel;
    }

    GameBalanceSettings balance;
    std::vector<int> money;
    std::vector<Booster> boosters;
    std::uint64_t moneySub = 0;
    std::uint64_t boosterSub = 0;
};

TEST_F(RewardsTest, TheDailyRewardShowsWhatItGrantsAndGrantsItOnce) {
    int coinsSeen = 0;
    int boostersSeen = 0;
    // The reward is drawn at random, so several seeds are tried; the counters after the loop make
    // sure that both coins and boosters came up and neither branch went unchecked.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SaveData& record = MakeRecord();
        record.BoostersData.reset();  // a player with no booster record yet
        const int coinsBefore = record.Coins;
        eng::ShellRandom::Seed(seed);
        const std::uint64_t gameDraws = eng::Random::Draws();
        DailyRewardScreen& panel = MakeDaily();
        panel.Open().Forget();
        RunSeconds(0.6);
        // A reward screen over a game in play must leave the game's sequence alone.
        EXPECT_EQ(gameDraws, eng::Random::Draws());
        // A nonzero amount marks a coin reward. Otherwise the reward is the current booster, and
        // its picture alone may be active.
        const bool isCoins = panel._additionalMoney != 0;
        EXPECT_EQ(isCoins, panel._booster3obj->ActiveSelf());
        EXPECT_EQ(!isCoins && panel._currentBooster == Booster::Destroy,
                  panel._booster1obj->ActiveSelf());
        EXPECT_EQ(!isCoins && panel._currentBooster == Booster::Upgrade,
                  panel._booster2obj->ActiveSelf());
        // Events from earlier seeds are still in the vectors. Once they are emptied, comparing
        // with a one-element vector also fails if the reward is announced twice.
        money.clear();
        boosters.clear();
        panel._take->OnClick.Raise();
        ASSERT_TRUE(record.BoostersData.has_value());
        if (isCoins) {
            ++coinsSeen;
            EXPECT_EQ(coinsBefore + panel._additionalMoney, record.Coins);
            EXPECT_EQ(std::vector<int>{panel._additionalMoney}, money);
            EXPECT_TRUE(boosters.empty());
        } else {
            ++boostersSeen;
            EXPECT_EQ(coinsBefore, record.Coins);
            // The record began with no booster data, so taking the reward has to create it and
            // leave a count of exactly one.
            EXPECT_EQ(1, (*record.BoostersData)[BoosterName(panel._currentBooster)]);
            EXPECT_EQ(std::vector<Booster>{panel._currentBooster}, boosters);
            EXPECT_TRUE(money.empty());
        }
        EXPECT_EQ(eng::Clock::LocalNow().Day(), record.DailyRewardDate.Day());
        // The day number alone could match a date that was never set, so the minimum value is
        // ruled out as well.
        EXPECT_NE(eng::DateTime::MinValue(), record.DailyRewardDate);
        RunSeconds(0.6);
        EXPECT_FALSE(Shown(panel));
        // Both the panel and the save object go, so the next seed starts with a fresh record and
        // only one panel listening.
        eng::GameObject::DestroyImmediate(&panel.GetGameObject());
        eng::GameObject::DestroyImmediate(&save->GetGameObject());
    }
    EXPECT_GT(coinsSeen, 0);
    EXPECT_GT(boostersSeen, 0);
}

TEST_F(RewardsTest, AMessageRaisedWhileOneShowsIsDroppedAndTheNextComesAfter) {
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Create("Popup", nullptr);
    auto* popup = rect.GetGameObject().AddComponent<PopupMessege>();
    eng::ui::Text* text = eng::ui::RectTransform::Create("Text", &rect.GetGameObject())
                              .GetGameObject()
                              .AddComponent<eng::ui::Text>();
    popup->_memssegeText = text;
    popup->_catSmile = Picture("Smile", &rect.GetGameObject());
    popup->_catSad = Picture("Sad", &rect.GetGameObject());
    Step();
    PopupMessege::OnGetMoney.Raise(50);
    RunSeconds(0.5);
    // Half a second in, the first message is still up, so this one is lost: the text keeps saying
    // 50, and 70 is not shown later either.
    PopupMessege::OnGetMoney.Raise(70);
    EXPECT_EQ("You got 50 coins!", text->GetText());
    EXPECT_TRUE(popup->_catSmile->ActiveSelf());
    // Together with the 0.5 s above this makes 2.2 s since the first message, by which time the
    // popup is back at rest, one height below its anchor.
    RunSeconds(1.7);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_NEAR(-popup->_height, rect.AnchoredPosition().y, 0.5f);
    PopupMessege::OnGetBooster.Raise(Booster::Destroy);
    EXPECT_EQ("You got Bomb!", text->GetText());
    // The booster message must have left before the next raise, or that one would be dropped like
    // the 70 coins.
    RunSeconds(2.1);
    PopupMessege::NotEnoughtMoney.Raise();
    EXPECT_EQ("Short", text->GetText());
    EXPECT_TRUE(popup->_catSad->ActiveSelf());
    EXPECT_FALSE(popup->_catSmile->ActiveSelf());
}

TEST_F(RewardsTest, TheNoticeHoldsTheGlassAndItsConfirmRunsOnce) {
    auto* input = eng::GameObject::Create("Input")->AddComponent<InputController>();
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Create("Notice", nullptr);
    auto* notice = rect.GetGameObject().AddComponent<PreInterstitialCanvas>();
    notice->_messageText = eng::ui::RectTransform::Create("Text", &rect.GetGameObject())
                               .GetGameObject()
                               .AddComponent<eng::ui::Text>();
    notice->_confirm = MakeButton("Confirm", *notice);
    notice->_inputController = input;
    Step();
    int confirmed = 0;
    // Input is blocked as soon as the notice is raised, before any frame runs. The amount and the
    // localized word for coins together fill the one placeholder.
    PreInterstitialCanvas::OnShowMessageCoins.Raise(40, [&] { ++confirmed; });
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_EQ("Watch and get 40 coins", notice->_messageText->GetText());
    RunSeconds(0.6);
    EXPECT_TRUE(notice->IsWaiting());
    notice->_confirm->OnClick.Raise();
    // The second click comes with no frame in between, so the first must already have used up the
    // callback for the count to stay at one.
    notice->_confirm->OnClick.Raise();
    EXPECT_EQ(1, confirmed);
    EXPECT_FALSE(input->IsBlocked());
    // Raised straight after the confirm, without waiting for the notice to leave: it takes the new
    // text at once, and here the booster's localized name fills the placeholder alone.
    PreInterstitialCanvas::OnShowMessageBoost.Raise(Booster::Upgrade, [&] { confirmed += 10; });
    EXPECT_EQ("Watch and get Arrow", notice->_messageText->GetText());
}

}  // namespace
