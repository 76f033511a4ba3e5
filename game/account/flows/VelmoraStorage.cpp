/*
 * Passes each call to the shared eng::SettingsStore with the name unchanged, so names used here
 * must not clash with keys that other users of that store write.
 */
#include "account/flows/VelmoraStorage.h"

#include "core/SettingsStore.h"

namespace VelmoraID {

void VelmoraStorage::WriteProperty(std::string_view name, std::string_view value) {
    eng::SettingsStore::Instance().SetString(name, value);
}

std::string VelmoraStorage::ReadProperty(std::string_view name) {
    return eng::SettingsStore::Instance().GetString(name);
}

void VelmoraStorage::RemoveProperty(std::string_view name) {
    eng::SettingsStore::Instance().DeleteKey(name);
}

bool VelmoraStorage::HasProperty(std::string_view name) {
    return eng::SettingsStore::Instance().HasKey(name);
}

}  // namespace VelmoraID
