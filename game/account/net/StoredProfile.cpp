/*
 * Turns a sign-in record into sealed text for storage and back again. Write goes from record to
 * JSON to sealed text. Read takes one of two ways in, sealed or plain, and both end in
 * UserProfileData::Parse, so a record meets the same field checks whichever form it was stored in.
 */
#include "account/net/StoredProfile.h"

#include "account/net/Constants.h"

namespace VelmoraID {

std::optional<std::string> StoredProfile::Write(const UserProfileData& data,
                                                const ProfileCipher::Key& key) {
    return ProfileCipher::Seal(data.ToJsonText(), key, Constants::USER::PROFILE_DATA_NAME);
}

std::optional<UserProfileData> StoredProfile::Read(std::string_view stored,
                                                   const ProfileCipher::Key& key,
                                                   std::string& error) {
    if (!ProfileCipher::IsSealed(stored)) {
        // Earlier versions kept the record as plain JSON.
        return UserProfileData::Parse(stored, error);
    }
    // Key and name mirror the Seal call in Write; change the two calls together.
    auto plain = ProfileCipher::Open(stored, key, Constants::USER::PROFILE_DATA_NAME);
    if (!plain) {
        error = "the sealed record does not open with this device's key";
        return std::nullopt;
    }
    return UserProfileData::Parse(*plain, error);
}

}  // namespace VelmoraID
