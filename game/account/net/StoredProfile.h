#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/net/ProfileCipher.h"
#include "account/net/UserProfileData.h"

namespace VelmoraID {

// The stored value of the sign-in: the record's JSON sealed with the device key, or (read only)
// the plain JSON object an earlier version wrote.
class StoredProfile {
  public:
    // Sealed under the storage key name; nothing when sealing fails.
    static std::optional<std::string> Write(const UserProfileData& data,
                                            const ProfileCipher::Key& key);
    // Nothing, with a one-line reason that never quotes the value, when the text is neither a
    // sealed record that opens with this key nor a plain record. Never throws.
    static std::optional<UserProfileData> Read(std::string_view stored,
                                               const ProfileCipher::Key& key, std::string& error);
};

}  // namespace VelmoraID
