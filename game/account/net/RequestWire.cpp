/*
 * Covers the steps of a request that need no network: preparing the HTTP request, reducing the
 * reply to an error flag and text, and reading when maintenance ends. For each failure the text is
 * an error record in JSON, either the service's own or one made here, so ReadRawResult can parse
 * both the same way.
 */
#include "account/net/RequestWire.h"

#include "account/net/Constants.h"
#include "account/net/FormEncoding.h"
#include "account/net/HelperConsole.h"
#include "account/net/TechErrorResult.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

constexpr int STATUS_BAD_REQUEST = 400;
constexpr int ERROR_CODE_MAINTENANCE = static_cast<int>(ErrorCode::Maintenance);

}  // namespace

eng::HttpRequest RequestWire::BuildRequest(std::string_view baseUrl, std::string_view path,
                                           std::string_view jsonBody) {
    eng::HttpRequest request;
    // The two parts are joined as given, so the slash between them must come from one of them.
    // Only the body is escaped.
    request.Url = std::string(baseUrl) + std::string(path);
    request.Body = FormEncoding::Escape(jsonBody);
    request.ContentType = std::string(CONTENT_TYPE);
    request.TimeoutMs = TIMEOUT_MS;
    HelperConsole::Log("Sending request! Url: " + request.Url, Constants::NAME::MODULE);
    return request;
}

RequestWire::ReplyOutcome RequestWire::MapReply(const eng::HttpResponse& reply) {
    ReplyOutcome outcome;
    if (reply.IsSuccess()) {
        outcome.Raw = {false, reply.Body};
        return outcome;
    }
    if (!reply.IsTransportError() && reply.StatusCode == STATUS_BAD_REQUEST) {
        std::string ignored;
        if (auto error = RequestErrorResult::Parse(reply.Body, ignored)) {
            eng::Log::Warning(error->message);
            // The body is passed on as received, not rebuilt from the parsed record, so that
            // further keys such as retry_after are still there for MaintenanceEnd.
            outcome.Raw = {true, reply.Body};
            outcome.Maintenance = static_cast<int>(error->errorcode) == ERROR_CODE_MAINTENANCE;
            return outcome;
        }
    }
    eng::Log::Warning("Response error code: " + std::to_string(reply.StatusCode) +
                      " / message: " + reply.Body);
    outcome.Raw = {
        true,
        RequestErrorResult(ErrorCode::ClientError, std::string(CLIENT_ERROR_MESSAGE)).ToJsonText()};
    return outcome;
}

std::optional<std::int64_t> RequestWire::MaintenanceEnd(std::string_view rawData) {
    std::string ignored;
    auto tech = TechErrorResult::Parse(rawData, ignored);
    // A moment outside 0001-01-01 .. 9999-12-31 cannot be shown as a date either.
    constexpr std::int64_t FIRST_MOMENT = -62135596800;
    constexpr std::int64_t LAST_MOMENT = 253402300799;
    // Both limits are themselves accepted, and so is a negative value between them, which is a
    // moment before 1970.
    if (!tech || tech->retry_after < FIRST_MOMENT || tech->retry_after > LAST_MOMENT) {
        return std::nullopt;
    }
    return tech->retry_after;
}

}  // namespace VelmoraID
