/*
 * Tests the second-chance panel, which gives its caller one yes or no: continue after a watched
 * ad, or end the game. The fixture opens the panel and then registers for the choice; a test
 * presses a button, lets the fade-out run and reads what arrived. Each answer is stored with
 * whether the panel was already gone at that moment, because the caller must not be told earlier.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/AdvertisementEvents.h"
#include "game/shell/ShellFixture.h"
#include "shell/panels/RewardBeforeEnd.h"

namespace {

// An ad service that answers with a chosen status, at once or when told to.
class ScriptedAds : public IRewardedAds {
  public:
    // While this is empty, callbacks wait in Pending and the test decides when the ad ends.
    std::optional<AdvertisementStatus> AnswerAtOnce;
    std::vector<Callback> Pending;
    int Requests = 0;

    void ShowRewardedAsync(const std::string&, Callback callback) override {
        ++Requests;
        if (AnswerAtOnce) {
            callback(*AnswerAtOnce);
        } else {
            Pending.push_back(std::move(callback));
        }
    }
};

class RewardBeforeEndTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        panel = &MakePanel<RewardBeforeEnd>("SecondChance", UIState::Game);
        panel->_close = MakeButton("GiveUp", *panel);
        panel->_viewAd = MakeButton("WatchAd", *panel);
        panel->Open().Forget();
        panel->WaitForChoice([this](bool isContinue) {
            // The choice comes only once the panel has faded out.
            choices.push_back(isContinue);
            // Recorded inside the callback, since a check made after the wait would pass even if
            // the choice had come too early.
            closedAtChoice.push_back(!Shown(*panel) && !panel->IsOpen);
        });
        RunSeconds(0.6);
    }

    void TearDown() override {
        // The service is global and a test may install one from its own stack, so no pointer to it
        // may remain for the next test.
        IRewardedAds::Install(nullptr);
        ShellFixture::TearDown();
    }

    RewardBeforeEnd* panel = nullptr;
    std::vector<bool> choices;
    std::vector<bool> closedAtChoice;
};

TEST_F(RewardBeforeEndTest, NoAdReadyClosesThePanelAndEndsTheGame) {
    ASSERT_TRUE(panel->IsOpen);
    ASSERT_TRUE(panel->_viewAd->Press());  // no ad service installed: NotLoaded at once
    // The answer to the ad request is already known here, but the choice is held back until the
    // fade has ended.
    EXPECT_TRUE(choices.empty());
    panel->_viewAd->Press();  // a second tap while it fades out chooses nothing more
    RunSeconds(0.6);
    EXPECT_EQ(std::vector<bool>{false}, choices);
    EXPECT_EQ(std::vector<bool>{true}, closedAtChoice);
}

struct AdCase {
    AdvertisementStatus Status;
    bool Continues;
};

class RewardBeforeEndAdTest : public RewardBeforeEndTest,
                              public ::testing::WithParamInterface<AdCase> {};

TEST_P(RewardBeforeEndAdTest, OnlyAWatchedAdContinues) {
    ScriptedAds ads;
    // This service is given to the panel itself, while the giving-up test installs one globally.
    panel->_sevice = &ads;
    ASSERT_TRUE(panel->_viewAd->Press());
    ASSERT_EQ(1u, ads.Pending.size());
    RunSeconds(2.0);  // the ad plays; the panel waits
    EXPECT_TRUE(panel->IsOpen);
    // Only Completed gives true; a failed ad and one that was not loaded both end the game.
    ads.Pending[0](GetParam().Status);
    RunSeconds(0.6);
    EXPECT_EQ(std::vector<bool>{GetParam().Continues}, choices);
    EXPECT_EQ(std::vector<bool>{true}, closedAtChoice);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RewardBeforeEndAdTest,
                         ::testing::Values(AdCase{AdvertisementStatus::Completed, true},
                                           AdCase{AdvertisementStatus::Failed, false},
                                           AdCase{AdvertisementStatus::NotLoaded, false}));

TEST_F(RewardBeforeEndTest, GivingUpEndsTheGameAfterTheFade) {
    ScriptedAds ads;
    IRewardedAds::Install(&ads);
    ASSERT_TRUE(panel->_close->Press());
    // Giving up must not ask for an ad, even though a service is installed.
    EXPECT_EQ(0, ads.Requests);
    RunSeconds(0.6);
    EXPECT_EQ(std::vector<bool>{false}, choices);
    EXPECT_EQ(std::vector<bool>{true}, closedAtChoice);
}

}  // namespace
