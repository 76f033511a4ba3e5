/*
 * Converts an error record to JSON text and back, using the same two keys in both directions.
 * Parse fills a local record and returns it only after both fields have been read.
 */
#include "account/net/RequestErrorResult.h"

#include <cstdint>
#include <limits>

#include "account/net/JsonFields.h"

namespace VelmoraID {

std::string RequestErrorResult::ToJsonText() const {
    nlohmann::ordered_json json;
    json["errorcode"] = static_cast<int>(errorcode);
    json["message"] = message;
    return JsonFields::Dump(json);
}

std::optional<RequestErrorResult> RequestErrorResult::Parse(std::string_view jsonText,
                                                            std::string& error) {
    auto object = JsonFields::ParseObject(jsonText, error);
    if (!object) {
        return std::nullopt;
    }
    RequestErrorResult result(static_cast<ErrorCode>(0), std::string());
    std::int64_t code = 0;
    // The number is held in 64 bits but limited to the 32-bit range. A bad code skips the message
    // read, so the reason in error is the first one found.
    if (!JsonFields::ReadInt(*object, "errorcode", std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), code, error) ||
        !JsonFields::ReadString(*object, "message", result.message, error)) {
        return std::nullopt;
    }
    result.errorcode = static_cast<ErrorCode>(code);
    return result;
}

}  // namespace VelmoraID
