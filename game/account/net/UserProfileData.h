#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// The stored sign-in, as a JSON object with these keys. Written sealed (StoredProfile); a plain
// object left by an earlier version reads the same way.
struct UserProfileData {
    std::string MailHash;
    std::string Nickname;
    std::string Token;
    // The last sign-in, in 100 ns ticks since 0001-01-01 00:00:00 UTC. Written, never read.
    std::int64_t LastAuthorization = 0;

    std::string ToJsonText() const;
    // Missing keys keep their defaults and a null text reads as empty; a value of the wrong type,
    // or text that is not one JSON object, gives nothing and a one-line reason. Never throws.
    static std::optional<UserProfileData> Parse(std::string_view text, std::string& error);

    friend bool operator==(const UserProfileData&, const UserProfileData&) = default;
};

}  // namespace VelmoraID
