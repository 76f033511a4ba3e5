/*
 * Reads a maintenance refusal from JSON text into a TechErrorResult, going through JsonFields for
 * the object and for each field.
 */
#include "account/net/TechErrorResult.h"

#include <limits>

#include "account/net/JsonFields.h"

namespace VelmoraID {

std::optional<TechErrorResult> TechErrorResult::Parse(std::string_view jsonText,
                                                      std::string& error) {
    auto object = JsonFields::ParseObject(jsonText, error);
    if (!object) {
        return std::nullopt;
    }
    TechErrorResult result;
    // The message is read first, so when both fields are bad the reason is about the message. The
    // full int64 range is allowed, so a negative moment passes.
    if (!JsonFields::ReadString(*object, "message", result.message, error) ||
        !JsonFields::ReadInt(*object, "retry_after", std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max(), result.retry_after, error)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace VelmoraID
