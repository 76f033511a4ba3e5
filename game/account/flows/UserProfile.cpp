/*
 * Holds the current sign-in in static fields and mirrors it in VelmoraStorage under one key. Fresh
 * and restored sign-ins both pass through Authorize, which seals the record with the device key,
 * stores it and then raises the event; LogOut clears both copies.
 */
#include "account/flows/UserProfile.h"

#include <optional>

#include "account/flows/VelmoraStorage.h"
#include "account/net/Constants.h"
#include "account/net/DeviceKeyFile.h"
#include "account/net/StoredProfile.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace VelmoraID {
namespace {

constexpr std::string_view KEY = Constants::USER::PROFILE_DATA_NAME;

struct KeyCache {
    std::string Folder;
    std::optional<ProfileCipher::Key> Key;
};

KeyCache& Cache() {
    static KeyCache cache;
    return cache;
}

// The key of the data folder in use, read or made once per folder.
std::optional<ProfileCipher::Key> DeviceKey() {
    KeyCache& cache = Cache();
    const std::string& current = eng::Paths::DataDir();
    // A failed load leaves Key empty, so the next call tries again; a changed data folder also
    // forces a new load.
    if (!cache.Key || cache.Folder != current) {
        std::string error;
        cache.Key = DeviceKeyFile::LoadOrCreate(current, error);
        cache.Folder = current;
        if (!cache.Key) {
            eng::Log::Error("The account device key is unavailable: " + error);
        }
    }
    return cache.Key;
}

}  // namespace

void UserProfile::Authorize(std::string_view mailHash, std::string_view nickname,
                            std::string_view token) {
    _mailHash = mailHash;
    _nickname = nickname;
    _token = token;
    UserProfileData record{_mailHash, _nickname, _token, eng::Clock::UtcNow().Ticks()};
    // Stays empty both when there is no device key and when sealing fails; either way the sign-in
    // still goes ahead in memory.
    std::optional<std::string> sealed;
    if (auto key = DeviceKey()) {
        sealed = StoredProfile::Write(record, *key);
    }
    if (sealed) {
        VelmoraStorage::WriteProperty(KEY, *sealed);
    } else {
        eng::Log::Error("The account sign-in could not be stored; it lasts for this run only");
    }
    // Set before the event is raised, because subscribers such as the start ping read IsAuthorized
    // and the token.
    _isAuthorized = true;
    if (OnAuthorizationSuccess.HasSubscribers()) {
        OnAuthorizationSuccess.Raise();
    }
}

void UserProfile::LogOut() {
    if (!_isAuthorized) {
        return;
    }
    _mailHash.clear();
    _nickname.clear();
    _token.clear();
    VelmoraStorage::RemoveProperty(KEY);
    _isAuthorized = false;
}

bool UserProfile::TryRestoreAuthorization() {
    if (!VelmoraStorage::HasProperty(KEY)) {
        return false;
    }
    const std::string stored = VelmoraStorage::ReadProperty(KEY);
    std::string error;
    // Without the device key a plain value of an earlier version still reads; a sealed one
    // cannot.
    auto key = DeviceKey();
    auto record = StoredProfile::Read(stored, key.value_or(ProfileCipher::Key{}), error);
    if (!record) {
        eng::Log::Warning("The stored account sign-in is unreadable and was removed: " + error);
        // Removed so that the next launch does not stumble over the same value.
        VelmoraStorage::RemoveProperty(KEY);
        return false;
    }
    // Going through Authorize stores the record again with the current time, and sealed if the
    // device key is available.
    Authorize(record->MailHash, record->Nickname, record->Token);
    return true;
}

void UserProfile::Reset() {
    _isAuthorized = false;
    _mailHash.clear();
    _nickname.clear();
    _token.clear();
    OnAuthorizationSuccess.Clear();
    Cache() = {};
}

}  // namespace VelmoraID
