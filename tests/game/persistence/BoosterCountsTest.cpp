#include <gtest/gtest.h>

#include <climits>

#include "common/BoosterEvents.h"
#include "persistence/BoosterCounts.h"

namespace {

// A grant reaches the record whether or not an inventory is there to fill the counts first,
// and a count never wraps.
TEST(BoosterCountsTest, AGrantIsCountedWithOrWithoutAnInventory) {
    {
        SaveData record;
        BoosterCounts::Add(record, Booster::Slime, 2);
        ASSERT_TRUE(record.BoostersData.has_value());
        EXPECT_EQ((*record.BoostersData)[BoosterName(Booster::Slime)], 2);
    }
    {
        int regenerated = 0;
        SaveData record;
        // The inventory's answer: every kind at its starting count.
        BoosterEvents::OnRegenBooster.Subscribe([&] {
            ++regenerated;
            record.BoostersData.emplace();
            (*record.BoostersData)[BoosterName(Booster::Destroy)] = 3;
        });
        BoosterCounts::Add(record, Booster::Destroy, 1);
        BoosterCounts::Add(record, Booster::Destroy, 1);
        EXPECT_EQ(regenerated, 1);  // asked once, while the counts were missing
        EXPECT_EQ((*record.BoostersData)[BoosterName(Booster::Destroy)], 5);
        BoosterEvents::OnRegenBooster.Clear();
    }
    {
        SaveData record;
        record.BoostersData.emplace();
        (*record.BoostersData)[BoosterName(Booster::Reroll)] = INT_MAX - 1;
        BoosterCounts::Add(record, Booster::Reroll, 5);
        EXPECT_EQ((*record.BoostersData)[BoosterName(Booster::Reroll)], INT_MAX);
    }
}

}  // namespace
