#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "account/net/RequestErrorResult.h"
#include "account/net/RequestRawResult.h"
#include "account/net/ResponseContext.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

namespace VelmoraID {

// The network-independent half of the request client: building the engine's HTTP request as a
// plain value and turning its reply into the raw result. The live client (SendAsync, the
// technical-work window) sends what this builds through the engine's HTTP client.
class RequestWire {
  public:
    static constexpr std::string_view CONTENT_TYPE = "application/x-www-form-urlencoded";
    static constexpr std::string_view CLIENT_ERROR_MESSAGE = "Client error!";
    // Real time a request may take in all, so that a window never waits forever.
    static constexpr int TIMEOUT_MS = 15000;

    // POST of `jsonBody`, form-escaped (FormEncoding), to baseUrl + path, of content type
    // application/x-www-form-urlencoded, no other header, within TIMEOUT_MS. Gives the log
    // facade "Sending request! Url: <url>" (which writes nothing); call it right before sending.
    static eng::HttpRequest BuildRequest(std::string_view baseUrl, std::string_view path,
                                         std::string_view jsonBody);
    template <class TData>
    static eng::HttpRequest Build(std::string_view baseUrl, std::string_view path,
                                  const TData& data) {
        return BuildRequest(baseUrl, path, data.ToJsonText());
    }

    struct ReplyOutcome {
        RequestRawResult Raw;
        // A 400 error record with errorcode 300: the caller runs TechnicalWork(Raw.RawData)
        // before handing the result on.
        bool Maintenance = false;
    };

    // Maps one reply, writing exactly the module's warning lines to eng::Log:
    // - 2xx: {false, body}, nothing logged.
    // - 400 whose body reads as a RequestErrorResult: {true, body}; its message is logged as a
    //   warning; Maintenance when its errorcode is 300.
    // - 400 whose body is not an error record (left open; our decision): handled as
    //   any other failure below, so the caller sees client error 99 and its window recovers.
    // - any other status, or a transport failure (status 0 when none arrived): the warning
    //   "Response error code: <status> / message: <body>" and {true, {99, "Client error!"}}.
    static ReplyOutcome MapReply(const eng::HttpResponse& reply);

    // The end of maintenance from a maintenance reply's text: retry_after in seconds since
    // 1970-01-01 00:00 UTC (0 when the key is missing). Nothing when the text is unreadable or
    // the moment lies outside the years 1 to 9999; the window then shows "try-again-later".
    static std::optional<std::int64_t> MaintenanceEnd(std::string_view rawData);

    // The common reading rule of every sender: an error raw result
    // read as a RequestErrorResult gives SetupError; a success read as T gives a success
    // context. Nothing when reading fails, with the reader's message in `failure`; each sender
    // then applies its own rule.
    template <class T>
    static std::optional<ResponseContext<T>> ReadRawResult(const RequestRawResult& raw,
                                                           std::string& failure) {
        if (raw.IsError) {
            auto error = RequestErrorResult::Parse(raw.RawData, failure);
            if (!error) {
                return std::nullopt;
            }
            return ResponseContext<T>::SetupError(std::move(*error));
        }
        auto data = T::Parse(raw.RawData, failure);
        if (!data) {
            return std::nullopt;
        }
        return ResponseContext<T>::Success(std::move(*data));
    }
};

}  // namespace VelmoraID
