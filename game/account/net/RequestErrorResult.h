#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/net/ErrorCode.h"

namespace VelmoraID {

// The service's error record, and the JSON of a refusal made on the device.
struct RequestErrorResult {
    ErrorCode errorcode = ErrorCode::ClientError;
    std::string message;

    RequestErrorResult() = default;
    RequestErrorResult(ErrorCode code, std::string text)
        : errorcode(code), message(std::move(text)) {}

    // {"errorcode":<number>,"message":"<text>"}
    std::string ToJsonText() const;

    // Reads an error record from reply text. By the service's reading rules: the text must be a
    // JSON object; a missing key keeps its default (code 0, empty message), a null message reads
    // as empty, a value of the wrong type makes the record unreadable. Never throws; on failure
    // returns nothing and sets `error` to a one-line reason.
    static std::optional<RequestErrorResult> Parse(std::string_view jsonText, std::string& error);

    friend bool operator==(const RequestErrorResult&, const RequestErrorResult&) = default;
};

}  // namespace VelmoraID
