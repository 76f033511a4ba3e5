#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar moment counted in 100 ns ticks from 0001-01-01 00:00:00, with the same text forms
// as the records written by earlier versions of the game expect (ISO 8601 round-trip).
class DateTime {
  public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int offsetMinutes = 0)
        : _ticks(ticks),
          _kind(kind),
          _offsetMinutes(kind == DateTimeKind::Local ? offsetMinutes : 0) {}

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Unspecified,
                              int offsetMinutes = 0);
    static constexpr DateTime MinValue() { return {}; }
    // From Unix time in microseconds (UTC).
    static DateTime FromUnixMicros(std::int64_t micros);

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    // Offset of a local moment from UTC, in minutes (0 for other kinds).
    int OffsetMinutes() const { return _offsetMinutes; }

    int Year() const;
    int Month() const;
    int Day() const;  // day of the month, 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfYear() const;
    // Midnight of the same calendar day, same kind and offset.
    DateTime Date() const;
    bool SameCalendarDate(const DateTime& other) const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    std::int64_t ToUnixMicros() const;  // for Utc and Local moments
    DateTime ToUniversal() const;
    // Converts to local time with the offset the time zone had at that moment.
    DateTime ToLocal() const;

    // ISO 8601 round-trip text: "2026-12-22T23:38:39.1234567+03:00" (local),
    // "...Z" (UTC), no suffix (unspecified); the minimum date as "0001-01-01T00:00:00".
    std::string ToIsoString() const;
    // Accepts the forms above with 0-7 fraction digits, "Z" or "+hh:mm"/"-hh:mm" or nothing.
    // A text with an offset becomes a local moment (converted to this machine's zone).
    static std::optional<DateTime> Parse(std::string_view text);

    // Ordering compares instants where both have a zone, else the wall-clock ticks.
    bool operator==(const DateTime& o) const { return _ticks == o._ticks && _kind == o._kind; }
    bool operator<(const DateTime& o) const { return _ticks < o._ticks; }
    bool operator>(const DateTime& o) const { return _ticks > o._ticks; }
    bool operator<=(const DateTime& o) const { return _ticks <= o._ticks; }
    bool operator>=(const DateTime& o) const { return _ticks >= o._ticks; }

    // The local zone's offset in minutes at a UTC instant. Tests may pin it.
    static int LocalOffsetMinutesAt(std::int64_t utcTicks);
    static void OverrideLocalOffset(std::optional<int> minutes);

  private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
    int _offsetMinutes = 0;
};

}  // namespace eng
