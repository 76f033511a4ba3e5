#pragma once

#include "common/Booster.h"
#include "persistence/SaveData.h"

// The record's booster counts, as every grant changes them.
class BoosterCounts {
  public:
    // A record without counts asks the inventory to fill them; with no inventory to answer,
    // counting starts here, so a grant is not lost (the inventory adds what it lacks at boot).
    static void Ensure(SaveData& record);
    // Adds to one booster's count, saturating; ensures the counts first.
    static void Add(SaveData& record, Booster kind, int amount);
};
