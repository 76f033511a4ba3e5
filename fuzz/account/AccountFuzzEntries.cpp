/*
 * Feeds arbitrary bytes to the parsers of the account records and traps when a promise about their
 * results breaks. The reply record entries parse the text, and most of the checks write the record
 * back and expect an equal one on the second read. The mapping entry builds an HTTP response from
 * the input and checks what comes out, while the last two entries first have to unescape or unseal
 * their input. The entries keep no state between calls and return 0, so a trap is the only sign of
 * failure.
 */
#include "AccountFuzzEntries.h"

#include <string>
#include <string_view>

#include "account/net/FormEncoding.h"
#include "account/net/ReplyRecords.h"
#include "account/net/RequestErrorResult.h"
#include "account/net/RequestRecords.h"
#include "account/net/RequestWire.h"
#include "account/net/StoredProfile.h"
#include "account/net/TechErrorResult.h"
#include "platform/HttpResponse.h"

namespace VelmoraID::Fuzz {
namespace {

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Traps instead of asserting, so the checks also work in builds where NDEBUG removes assert.
void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A record that reads writes back to text that reads as the same record.
template <class Record>
int RoundTrip(std::string_view text) {
    std::string error;
    auto record = Record::Parse(text, error);
    if (record) {
        auto again = Record::Parse(record->ToJsonText(), error);
        Require(again.has_value() && *again == *record);
    } else {
        // A refusal must leave a reason in error, as there is no record to tell the caller
        // anything.
        Require(!error.empty());
    }
    return 0;
}

}  // namespace

// The function hides the record type of the same name inside this namespace, hence the qualified
// VelmoraID:: name; the other entries named after a record need it too.
int RequestOkResult(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<VelmoraID::RequestOkResult>(Text(data, size));
}

int AccountResult(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<VelmoraID::AccountResult>(Text(data, size));
}

int AccountLoginResult(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<VelmoraID::AccountLoginResult>(Text(data, size));
}

int PingResult(const std::uint8_t* data, std::size_t size) {
    return RoundTrip<VelmoraID::PingResult>(Text(data, size));
}

// Unlike RoundTrip, this entry lets a refusal pass without asking for an error message.
int RequestErrorResult(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto record = VelmoraID::RequestErrorResult::Parse(Text(data, size), error);
    if (record) {
        auto again = VelmoraID::RequestErrorResult::Parse(record->ToJsonText(), error);
        Require(again.has_value() && *again == *record);
    }
    return 0;
}

int TechErrorResult(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto record = VelmoraID::TechErrorResult::Parse(Text(data, size), error);
    auto end = RequestWire::MaintenanceEnd(Text(data, size));
    // MaintenanceEnd reads exactly what Parse reads, within the representable dates.
    Require(!end || (record && *end == record->retry_after));
    return 0;
}

int ReplyMapping(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr int STATUSES[] = {200, 201, 204, 301, 400, 401, 404, 413, 500, 502, 503, 0};
    eng::HttpResponse reply;
    // The whole byte, top bit included, picks among the 12 statuses: 0x8A is 138, and 138 % 12 = 6
    // gives 404, with the transport error set as well.
    reply.StatusCode = STATUSES[data[0] % std::size(STATUSES)];
    if (data[0] & 0x80) {
        reply.Error = eng::HttpError::Other;
        reply.ErrorMessage = "fuzzed transport failure";
    }
    reply.Body = std::string(Text(data + 1, size - 1));
    auto outcome = RequestWire::MapReply(reply);
    // Every failure reaches the caller as an error record it can read.
    std::string failure;
    if (outcome.Raw.IsError) {
        Require(VelmoraID::RequestErrorResult::Parse(outcome.Raw.RawData, failure).has_value());
    } else {
        // A success must hand over the body unchanged and must not count as maintenance.
        Require(outcome.Raw.RawData == reply.Body && !outcome.Maintenance);
    }
    // The results are ignored: the reads only have to get through a body that may fit another
    // record or none.
    RequestWire::ReadRawResult<VelmoraID::RequestOkResult>(outcome.Raw, failure);
    RequestWire::ReadRawResult<VelmoraID::AccountResult>(outcome.Raw, failure);
    RequestWire::ReadRawResult<VelmoraID::AccountLoginResult>(outcome.Raw, failure);
    RequestWire::ReadRawResult<VelmoraID::PingResult>(outcome.Raw, failure);
    if (outcome.Maintenance) {
        RequestWire::MaintenanceEnd(outcome.Raw.RawData);
    }
    return 0;
}

int RequestRecords(const std::uint8_t* data, std::size_t size) {
    auto json = FormEncoding::Unescape(Text(data, size));
    if (!json) {
        return 0;
    }
    // Escaping is the inverse of the service's decoding.
    auto back = FormEncoding::Unescape(FormEncoding::Escape(*json));
    Require(back.has_value() && *back == *json);
    // The same JSON goes to each record type, so a text that fits one also tests how the others
    // refuse it.
    RoundTrip<AuthorizationAccountData>(*json);
    RoundTrip<AccountMetaData>(*json);
    RoundTrip<CodeRequestData>(*json);
    RoundTrip<RegisterAccountData>(*json);
    RoundTrip<RestorePasswordData>(*json);
    RoundTrip<RestorePasswordCodeData>(*json);
    RoundTrip<RestoreNewPasswordData>(*json);
    RoundTrip<LogoutData>(*json);
    RoundTrip<PingData>(*json);
    RoundTrip<StartPingData>(*json);
    return 0;
}

int StoredProfile(const std::uint8_t* data, std::size_t size) {
    ProfileCipher::Key key{};
    // Reading and sealing must share one key, or the text sealed below could not be opened again.
    key.fill(0x5a);
    std::string error;
    auto record = VelmoraID::StoredProfile::Read(Text(data, size), key, error);
    if (!record) {
        Require(!error.empty());
        return 0;
    }
    // Whatever reads is sealed again, and the sealed text reads as the same record.
    auto sealed = VelmoraID::StoredProfile::Write(*record, key);
    Require(sealed.has_value());
    auto again = VelmoraID::StoredProfile::Read(*sealed, key, error);
    Require(again.has_value() && *again == *record);
    return 0;
}

}  // namespace VelmoraID::Fuzz
