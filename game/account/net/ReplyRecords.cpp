/*
 * Turns each reply record into JSON text and back by way of the JsonFields templates. The record's
 * own Fields list drives both directions, so a field added there is read and written without a
 * change here.
 */
#include "account/net/ReplyRecords.h"

#include "account/net/JsonFields.h"

namespace VelmoraID {

std::string RequestOkResult::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<RequestOkResult> RequestOkResult::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<RequestOkResult>(text, error);
}

std::string AccountResult::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<AccountResult> AccountResult::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<AccountResult>(text, error);
}

std::string AccountLoginResult::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
std::optional<AccountLoginResult> AccountLoginResult::Parse(std::string_view text,
                                                            std::string& error) {
    return JsonFields::ReadRecord<AccountLoginResult>(text, error);
}

std::string PingResult::ToJsonText() const {
    return JsonFields::WriteRecord(*this);
}
// An empty object for "data" gives an empty map, while null gives no value. A null "user" fails
// the whole parse, because ReadBool accepts only booleans.
std::optional<PingResult> PingResult::Parse(std::string_view text, std::string& error) {
    return JsonFields::ReadRecord<PingResult>(text, error);
}

}  // namespace VelmoraID
