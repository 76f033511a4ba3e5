/*
 * Forwards to the current save record and its saving; without a record, vibration counts as not
 * allowed and Pop does nothing.
 */
#include "merge/PlayerRecord.h"

#include "persistence/LocalSave.h"
#include "platform/Vibration.h"

SaveData* PlayerRecord::Get() {
    return LocalSave::CurrentRecord();
}

bool PlayerRecord::IsVibro() {
    const SaveData* record = Get();
    return record != nullptr && record->IsVibro;
}

void PlayerRecord::Pop() {
    if (IsVibro()) {
        eng::Vibration::Pop();
    }
}

void PlayerRecord::ForceSave(bool cloud) {
    LocalSave::SaveCurrentRecord(cloud);
}
