/*
 * Adds to a booster's count in the player record, first making sure that the record has counts at
 * all.
 */
#include "persistence/BoosterCounts.h"

#include "common/BoosterEvents.h"
#include "core/Saturating.h"

void BoosterCounts::Ensure(SaveData& record) {
    if (record.BoostersData) {
        return;
    }
    if (BoosterEvents::OnRegenBooster.HasSubscribers()) {
        BoosterEvents::OnRegenBooster.Raise();
    }
    // Checked again because the raised event may have filled the counts already.
    if (!record.BoostersData) {
        record.BoostersData.emplace();
    }
}

void BoosterCounts::Add(SaveData& record, Booster kind, int amount) {
    Ensure(record);
    int& count = (*record.BoostersData)[BoosterName(kind)];
    count = eng::math::SaturatingAdd(count, amount);
}
