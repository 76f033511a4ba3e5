/*
 * Follows the rate-us panel through one visit: a press of the rate button opens the store page,
 * marks the record as rated and saves it, and only the return button closes the panel.
 */
#include <gtest/gtest.h>

#include "game/shell/ShellFixture.h"
#include "shell/panels/RateUsScreen.h"

namespace {

class RateUsScreenTest : public shell_testing::ShellFixture {};

TEST_F(RateUsScreenTest, RatingOpensTheStorePageRemembersItAndStaysOpen) {
    SaveData& record = MakeRecord();
    auto& panel = MakePanel<RateUsScreen>("RateUs", UIState::RateUs);
    panel._rate = MakeButton("Rate", panel);
    panel._return = MakeButton("Return", panel);
    panel._rateUrlAndroid = "market://details?id=games.mergeglass";
    panel.Open().Forget();
    RunSeconds(0.6);

    ASSERT_TRUE(panel._rate->Press());
    EXPECT_EQ(std::vector<std::string>{"market://details?id=games.mergeglass"}, opened);
    EXPECT_TRUE(record.IsRated);
    EXPECT_NE(std::string::npos,
              eng::SettingsStore::Instance().GetString("LocalData").find("\"IsRated\":true"));
    // Longer than a fade, so a close started by the rate button would have finished and been
    // noticed here.
    RunSeconds(0.6);
    EXPECT_TRUE(panel.IsOpen);

    ASSERT_TRUE(panel._return->Press());
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(panel));
    EXPECT_FALSE(panel._rate->OnClick.HasSubscribers());
}

}  // namespace
