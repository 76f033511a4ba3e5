/*
 * Converts between a single tick count and calendar parts, Unix time, time zones and ISO text.
 * Dates go through a day number in both directions, while times of day come from plain division
 * and remainders. Ticks of a local moment hold local wall-clock time, so its offset is needed to
 * get back to UTC. The one piece of shared state is an optional fixed offset that takes the place
 * of the system's zone.
 */
#include "core/DateTime.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

// 719162 days of 864,000,000,000 ticks each.
constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000LL;

std::optional<int>& OffsetOverride() {
    static std::optional<int> value;
    return value;
}

// Days from 0001-01-01 to year-month-day (proleptic Gregorian), Howard Hinnant's algorithm.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since March 1: for December 25 the month term is (153 * 9 + 2) / 5 = 275, and 24 more
    // days give 299.
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return unixDays + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460 is the first February 29 of an era:
    // 1460 - 1 = 1459 keeps it in year 3, where a plain division would say 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March, 0 to 11: day 306 gives 1532 / 153 = 10, which is January, and the day
    // formula then gives 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

// Reads exactly count ASCII digits, with no sign or spaces; out is left alone on failure.
bool ParseDigits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) {
        return false;
    }
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind, int offsetMinutes) {
    // Ranges are not checked here: hour 24 becomes midnight of the next day.
    std::int64_t ticks =
        DaysFromCivil(year, month, day) * TICKS_PER_DAY +
        (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TICKS_PER_SECOND;
    return {ticks, kind, offsetMinutes};
}

DateTime DateTime::FromUnixMicros(std::int64_t micros) {
    return {UNIX_EPOCH_TICKS + micros * 10, DateTimeKind::Utc};
}

int DateTime::Year() const {
    return CivilFromDays(_ticks / TICKS_PER_DAY).year;
}
int DateTime::Month() const {
    return CivilFromDays(_ticks / TICKS_PER_DAY).month;
}
int DateTime::Day() const {
    return CivilFromDays(_ticks / TICKS_PER_DAY).day;
}
int DateTime::Hour() const {
    return static_cast<int>((_ticks % TICKS_PER_DAY) / (TICKS_PER_SECOND * 3600));
}
int DateTime::Minute() const {
    // Minutes since year 1; every day holds a whole number of hours, so the remainder is the
    // minute of the hour.
    return static_cast<int>((_ticks / (TICKS_PER_SECOND * 60)) % 60);
}
int DateTime::Second() const {
    return static_cast<int>((_ticks / TICKS_PER_SECOND) % 60);
}

int DateTime::DayOfYear() const {
    Civil c = CivilFromDays(_ticks / TICKS_PER_DAY);
    return static_cast<int>(_ticks / TICKS_PER_DAY - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return {_ticks - _ticks % TICKS_PER_DAY, _kind, _offsetMinutes};
}

bool DateTime::SameCalendarDate(const DateTime& other) const {
    // Each side's own wall-clock day counts; no zone is converted.
    return _ticks / TICKS_PER_DAY == other._ticks / TICKS_PER_DAY;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Parts of a tick are cut off, and a local moment keeps its offset without a new lookup.
    return {_ticks + static_cast<std::int64_t>(seconds * static_cast<double>(TICKS_PER_SECOND)),
            _kind, _offsetMinutes};
}

DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86400.0);
}

std::int64_t DateTime::ToUnixMicros() const {
    return (ToUniversal()._ticks - UNIX_EPOCH_TICKS) / 10;
}

DateTime DateTime::ToUniversal() const {
    if (_kind == DateTimeKind::Local) {
        return {_ticks - static_cast<std::int64_t>(_offsetMinutes) * 60 * TICKS_PER_SECOND,
                DateTimeKind::Utc};
    }
    // An unspecified moment is taken to be UTC already: its ticks stay, only the kind changes.
    return {_ticks, DateTimeKind::Utc};
}

DateTime DateTime::ToLocal() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    int offset = LocalOffsetMinutesAt(_ticks);
    return {_ticks + static_cast<std::int64_t>(offset) * 60 * TICKS_PER_SECOND, DateTimeKind::Local,
            offset};
}

int DateTime::LocalOffsetMinutesAt(std::int64_t utcTicks) {
    if (OffsetOverride()) {
        return *OffsetOverride();
    }
    std::time_t seconds =
        static_cast<std::time_t>((utcTicks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff is in seconds east of UTC, so 10800 becomes 180.
    return static_cast<int>(local.tm_gmtoff / 60);
}

void DateTime::OverrideLocalOffset(std::optional<int> minutes) {
    OffsetOverride() = minutes;
}

std::string DateTime::ToIsoString() const {
    if (_ticks == 0 && _kind == DateTimeKind::Unspecified) {
        return "0001-01-01T00:00:00";
    }
    Civil c = CivilFromDays(_ticks / TICKS_PER_DAY);
    std::array<char, 64> buf{};
    int fraction = static_cast<int>(_ticks % TICKS_PER_SECOND);
    int n = std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%07d", c.year,
                          c.month, c.day, Hour(), Minute(), Second(), fraction);
    std::string text(buf.data(), static_cast<std::size_t>(n));
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        int off = _offsetMinutes;
        // The sign is printed apart from the digits, so -90 gives "-01:30" instead of a minus on
        // both numbers.
        char sign = off < 0 ? '-' : '+';
        off = off < 0 ? -off : off;
        std::snprintf(buf.data(), buf.size(), "%c%02d:%02d", sign, off / 60, off % 60);
        text += buf.data();
    }
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes before any character is indexed, so short text is refused without
    // reading past its end.
    if (!ParseDigits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' ||
        !ParseDigits(s, 5, 2, month) || s[7] != '-' || !ParseDigits(s, 8, 2, day)) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    std::size_t pos = 10;
    std::int64_t fractionTicks = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        if (!ParseDigits(s, pos + 1, 2, hour) || s.size() < pos + 9 || s[pos + 3] != ':' ||
            !ParseDigits(s, pos + 4, 2, minute) || s[pos + 6] != ':' ||
            !ParseDigits(s, pos + 7, 2, second)) {
            return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
        pos += 9;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            // Each digit is worth a tenth of the one before: ".25" gives 2 * 1,000,000 + 5 *
            // 100,000 = 2,500,000 ticks. Digits after the seventh are read but not rounded in.
            std::int64_t scale = TICKS_PER_SECOND / 10;
            std::size_t digits = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                if (digits < 7) {
                    fractionTicks += (s[pos] - '0') * scale;
                    scale /= 10;
                }
                ++digits;
                ++pos;
            }
            if (digits == 0) {
                return std::nullopt;
            }
        }
    }
    DateTime local = FromParts(year, month, day, hour, minute, second);
    local._ticks += fractionTicks;
    // Without a suffix the kind stays Unspecified; a date alone also ends here, at midnight.
    if (pos == s.size()) {
        return local;
    }
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
        return DateTime(local._ticks, DateTimeKind::Utc);
    }
    if ((s[pos] == '+' || s[pos] == '-') && s.size() == pos + 6 && s[pos + 3] == ':') {
        int oh = 0, om = 0;
        if (!ParseDigits(s, pos + 1, 2, oh) || !ParseDigits(s, pos + 4, 2, om) || oh > 14 ||
            om > 59) {
            return std::nullopt;
        }
        // 23:38 with "+03:00" is 20:38 UTC. ToLocal then applies this machine's offset, and the
        // one in the text is not kept.
        int offset = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        DateTime utc(local._ticks - static_cast<std::int64_t>(offset) * 60 * TICKS_PER_SECOND,
                     DateTimeKind::Utc);
        return utc.ToLocal();
    }
    return std::nullopt;
}

}  // namespace eng
