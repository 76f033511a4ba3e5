#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BoardServer {

// The daily board's day: the UTC calendar date, "YYYY-MM-DD".
struct UtcDay {
    static std::string Of(std::int64_t unixSeconds);
    // Seconds since 1970 at the day's start; nullopt when the text is no such date.
    static std::optional<std::int64_t> Start(std::string_view day);
};

}  // namespace BoardServer
