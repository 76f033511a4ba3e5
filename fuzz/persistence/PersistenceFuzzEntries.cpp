#include "PersistenceFuzzEntries.h"

#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveData.h"
#include "persistence/SerializedSphereData.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Stores the bytes under `key` and reads them back through the save module, as at start-up.
template <class T>
bool RoundTrip(const std::uint8_t* data, std::size_t size, const char* key) {
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    store.DeleteAll();  // what an earlier input kept aside must not pile up
    store.SetString(key, std::string(reinterpret_cast<const char*>(data), size));
    T value;
    if (!LocalSave::TryLoad(key, value)) {
        Require(value == T{});  // a failed load leaves the default
        return false;
    }
    LocalSave::Save(value, key);
    std::string written = store.GetString(key);
    T again;
    Require(LocalSave::TryLoad(key, again));
    Require(again == value);
    LocalSave::Save(again, key);
    Require(store.GetString(key) == written);
    return true;
}

}  // namespace

bool FuzzSaveData(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<SaveData>(data, size, LocalSave::FileName);
}

bool FuzzSpheresState(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<std::vector<SerializedSphereData>>(data, size, "runtime");
}
