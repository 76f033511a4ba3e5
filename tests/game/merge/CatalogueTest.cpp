/*
 * Checks how the sphere catalogue is generated from a few numbers, how it is loaded from JSON, and
 * that the shipped config files obey the rules the game relies on. Generated and loaded catalogues
 * share one rule: a sphere's rank equals its index in the list.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Resources.h"
#include "merge/BaseGameConfig.h"
#include "merge/GameBalanceSettings.h"

namespace {

// Scale is the factor times rank plus one, so rank 2 gets 0.5 * 3 = 1.5, and the score is the
// Points entry at the same index.
TEST(CatalogueTest, GeneratorScalesByRank) {
    BaseGameConfig config;
    config.ObjectsCount = 3;
    config.ScaleFactor = 0.5f;
    config.Points = {1, 2, 3};
    config.GenerateObjects();
    ASSERT_EQ(config.Spheres.size(), 3u);
    EXPECT_FLOAT_EQ(config.Spheres[0].Scale, 0.5f);
    EXPECT_FLOAT_EQ(config.Spheres[1].Scale, 1.0f);
    EXPECT_FLOAT_EQ(config.Spheres[2].Scale, 1.5f);
    EXPECT_EQ(config.Spheres[2].Rank, 2);
    EXPECT_EQ(config.Spheres[2].Score, 3);
}

// Three objects but two point values: ranks 0 and 1 are made, and rank 2 is skipped with one
// logged error.
TEST(CatalogueTest, GeneratorSkipsRanksWithoutPoints) {
    eng::LogCapture capture;
    BaseGameConfig config;
    config.ObjectsCount = 3;
    config.Points = {5, 6};
    config.GenerateObjects();
    EXPECT_EQ(config.Spheres.size(), 2u);
    EXPECT_EQ(capture.Count("No Sprites", eng::LogLevel::Error), 1u);
}

TEST(CatalogueTest, ShippedAssetsKeepTheInvariants) {
    BaseGameConfig config;
    ASSERT_TRUE(
        config.LoadJson(eng::Resources::LoadText("config/BaseGameConfig.json").value_or("")));
    ASSERT_EQ(config.Spheres.size(), 11u);  // ranks 0..10: the fixed top rank agrees
    for (std::size_t i = 0; i < config.Spheres.size(); ++i) {
        EXPECT_EQ(config.Spheres[i].Rank, static_cast<int>(i));
        EXPECT_EQ(config.Spheres[i].SpriteNames.size(), 3u);
        if (i > 0) {
            // Both comparisons are strict, so two neighbouring ranks may not share a size or a
            // score.
            EXPECT_GT(config.Spheres[i].Scale, config.Spheres[i - 1].Scale);
            EXPECT_GT(config.Spheres[i].Score, config.Spheres[i - 1].Score);
        }
    }
    GameBalanceSettings balance;
    EXPECT_TRUE(
        balance.LoadJson(eng::Resources::LoadText("config/GameBalanceSettings.json").value_or("")));
    EXPECT_FALSE(balance.InterstitialAmount.empty());
    EXPECT_FALSE(balance.DailyEntryRewardBoosters.empty());
}

// Rank 2 sits at index 1, so the whole file is refused and no partial list remains. Unparsable
// text fails the same way, and each attempt logs one message.
TEST(CatalogueTest, MisnumberedCatalogueIsRejected) {
    eng::LogCapture capture;
    BaseGameConfig config;
    EXPECT_FALSE(config.LoadJson(R"({"Spheres":[{"Rank":0},{"Rank":2}]})"));
    EXPECT_TRUE(config.Spheres.empty());
    EXPECT_FALSE(config.LoadJson("not json"));
    EXPECT_EQ(capture.CountContaining("catalogue"), 2u);
}

}  // namespace
