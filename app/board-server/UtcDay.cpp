/*
 * Converts between Unix seconds and a UTC date text. Start parses strictly and then uses Of to
 * check its own result, so the two must keep the same format.
 */
#include "UtcDay.h"

#include <cstdio>
#include <ctime>

namespace BoardServer {

// Any second of a day gives that day: 86399 is still "1970-01-01" and 86400 is "1970-01-02".
std::string UtcDay::Of(std::int64_t unixSeconds) {
    const time_t seconds = static_cast<time_t>(unixSeconds);
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

std::optional<std::int64_t> UtcDay::Start(std::string_view day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') {
        return std::nullopt;
    }
    // The digits are checked before number() runs, since it subtracts '0' without looking at the
    // character.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (day[i] < '0' || day[i] > '9') {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            value = value * 10 + (day[i] - '0');
        }
        return value;
    };
    tm parts{};
    // tm counts years from 1900 and months from 0, so "2027-03-01" becomes 127, 2 and 1.
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    const time_t start = timegm(&parts);
    // timegm rolls 2027-02-30 over into March: only a date that reads back the same is one.
    if (Of(start) != day) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(start);
}

}  // namespace BoardServer
