#include "merge/PlayerRecord.h"

#include "persistence/LocalSave.h"
#include "platform/Vibration.h"

SaveData* PlayerRecord::Get() {
    if (LocalSave::instance == nullptr || !LocalSave::instance->saveData) {
        return nullptr;
    }
    return &*LocalSave::instance->saveData;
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
    if (LocalSave::instance != nullptr) {
        LocalSave::instance->ForceSave(cloud);
    }
}
