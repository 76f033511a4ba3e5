#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// JSON of a maintenance refusal: a 400 reply with errorcode 300 and the moment the
// maintenance ends.
struct TechErrorResult {
    std::string message;
    // Seconds since 1970-01-01 00:00 UTC. A missing key reads as 0.
    std::int64_t retry_after = 0;

    // Same reading rules as RequestErrorResult::Parse; retry_after must be a whole JSON number.
    static std::optional<TechErrorResult> Parse(std::string_view jsonText, std::string& error);
};

}  // namespace VelmoraID
