/*
 * Gives each request record its ToJsonText and Parse by handing it to the WriteRecord and
 * ReadRecord templates. The bodies look alike because the differences between records lie in their
 * Fields lists, so a new key is added there and not here. Keeping the bodies in this place also
 * spares users of the record types from including JsonFields.h.
 */
#include "account/net/RequestRecords.h"

#include "account/net/JsonFields.h"

namespace VelmoraID {

// The type is deduced from *this, so the derived Fields is used. It calls AuthAccountData::Fields
// first, which puts gmid, gmver and seed ahead of lang.
std::string AuthorizationAccountData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<AuthorizationAccountData> AuthorizationAccountData::Parse(std::string_view text,
                                                                        std::string& error) {
    // The record type is spelled out because text and error give the compiler nothing to deduce it
    // from.
    return JsonFields::ReadRecord<AuthorizationAccountData>(text, error);
}

std::string AccountMetaData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<AccountMetaData> AccountMetaData::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<AccountMetaData>(text, error);
}

std::string CodeRequestData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<CodeRequestData> CodeRequestData::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<CodeRequestData>(text, error);
}

std::string RegisterAccountData::ToJsonText() const {
    // Here is_remember comes before ident, the reverse of the login record; each Fields list sets
    // its own order.
    return JsonFields::WriteRecord(*this);
}
std::optional<RegisterAccountData> RegisterAccountData::Parse(std::string_view text,
                                                              std::string& error) {
    return JsonFields::ReadRecord<RegisterAccountData>(text, error);
}

std::string RestorePasswordData::ToJsonText() const {
    // For a typed login "player1" the text has mail as null and both login and entry as "player1".
    return JsonFields::WriteRecord(*this);
}
std::optional<RestorePasswordData> RestorePasswordData::Parse(std::string_view text,
                                                              std::string& error) {
    return JsonFields::ReadRecord<RestorePasswordData>(text, error);
}

std::string RestorePasswordCodeData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<RestorePasswordCodeData> RestorePasswordCodeData::Parse(std::string_view text,
                                                                      std::string& error) {
    return JsonFields::ReadRecord<RestorePasswordCodeData>(text, error);
}

std::string RestoreNewPasswordData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<RestoreNewPasswordData> RestoreNewPasswordData::Parse(std::string_view text,
                                                                    std::string& error) {
    return JsonFields::ReadRecord<RestoreNewPasswordData>(text, error);
}

std::string LogoutData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<LogoutData> LogoutData::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<LogoutData>(text, error);
}

std::string PingData::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<PingData> PingData::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<PingData>(text, error);
}

std::string StartPingData::ToJsonText() const {
    // This type has no AuthAccountData base, so its keys start with atoken, and gmid is a quoted
    // string instead of a number.
    return JsonFields::WriteRecord(*this);
}
std::optional<StartPingData> StartPingData::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<StartPingData>(text, error);
}

}  // namespace VelmoraID
