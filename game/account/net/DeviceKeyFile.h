#pragma once

#include <optional>
#include <string>

#include "account/net/ProfileCipher.h"

namespace VelmoraID {

// The device-bound key that seals the stored sign-in: random bytes made once per install and
// kept in "<directory>/account_profile.key", readable and writable by the user only (0600).
// Not a source of game randomness.
class DeviceKeyFile {
  public:
    static constexpr const char* FILE_NAME = "account_profile.key";

    // Reads the key, or makes and stores a new one when there is none. A file of the wrong size
    // is moved aside and replaced (what it sealed can no longer be opened). Nothing, with the
    // reason in `error`, when no key can be read or stored.
    static std::optional<ProfileCipher::Key> LoadOrCreate(const std::string& directory,
                                                          std::string& error);
};

}  // namespace VelmoraID
