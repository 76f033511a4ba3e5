/*
 * Converts the sign-in record to JSON text and back. The two directions share nothing but the key
 * names, so a key renamed or added in one must be changed in the other as well.
 */
#include "account/net/UserProfileData.h"

#include <limits>

#include "account/net/JsonFields.h"

namespace VelmoraID {

std::string UserProfileData::ToJsonText() const {
    // The ordered variant keeps insertion order, so the keys are written as listed here; the
    // default json type would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["MailHash"] = MailHash;
    json["Nickname"] = Nickname;
    json["Token"] = Token;
    json["LastAuthorization"] = LastAuthorization;
    return JsonFields::Dump(json);
}

std::optional<UserProfileData> UserProfileData::Parse(std::string_view text, std::string& error) {
    auto object = JsonFields::ParseObject(text, error);
    if (!object) {
        return std::nullopt;
    }
    UserProfileData data;
    // Reading stops at the first bad field, and the partly filled record is dropped.
    if (!JsonFields::ReadString(*object, "MailHash", data.MailHash, error) ||
        !JsonFields::ReadString(*object, "Nickname", data.Nickname, error) ||
        !JsonFields::ReadString(*object, "Token", data.Token, error) ||
        !JsonFields::ReadInt(*object, "LastAuthorization", std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max(), data.LastAuthorization,
                             error)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace VelmoraID
