/*
 * Checks that Calendar::IsToday answers by local calendar date and rejects moments later than now.
 * Each table row fixes a virtual UTC clock and a local offset in SetUp, and the single
 * parameterized body then compares the answer with the row. A last test sends a stored moment
 * through its ISO text and back before asking the same question. The offset is shared state
 * outside the fixture, so it is cleared after use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "common/Calendar.h"
#include "core/Clock.h"
#include "core/DateTime.h"

namespace {

struct DayCase {
    const char* Name;
    int Offset;         // the local zone, minutes from UTC
    eng::DateTime Now;  // UTC
    // Local, UTC or the minimum value, so the rows also cover a stored kind that differs from that
    // of Now.
    eng::DateTime Stored;
    bool Today;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DayCase;
// otherwise failures print raw bytes.
void PrintTo(const DayCase& c, std::ostream* out) {
    *out << c.Name;
}

eng::DateTime Utc(int y, int mo, int d, int h, int mi = 0) {
    return eng::DateTime::FromParts(y, mo, d, h, mi, 0, eng::DateTimeKind::Utc);
}

eng::DateTime Local(int y, int mo, int d, int h, int offset) {
    return eng::DateTime::FromParts(y, mo, d, h, 0, 0, eng::DateTimeKind::Local, offset);
}

class CalendarTest : public ::testing::TestWithParam<DayCase> {
  protected:
    void SetUp() override {
        eng::Clock::UseVirtual(GetParam().Now);
        eng::DateTime::OverrideLocalOffset(GetParam().Offset);
    }
    void TearDown() override { eng::DateTime::OverrideLocalOffset(std::nullopt); }
};

// For UtcYesterdayLocally the offset is -300 minutes: now, 06:00 UTC, is 01:00 on the 22nd, while
// 03:00 UTC is 22:00 on the 21st, so the answer is false.
TEST_P(CalendarTest, TodayIsTheSameLocalCalendarDateAndNotLaterThanNow) {
    EXPECT_EQ(Calendar::IsToday(GetParam().Stored), GetParam().Today);
}

// Now is 2026-12-22 15:00 at +03:00 unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Moments, CalendarTest,
    ::testing::Values(
        DayCase{"EarlierToday", 180, Utc(2026, 12, 22, 12), Local(2026, 12, 22, 8, 180), true},
        DayCase{"Midnight", 180, Utc(2026, 12, 22, 12), Local(2026, 12, 22, 0, 180), true},
        DayCase{"Yesterday", 180, Utc(2026, 12, 22, 12), Local(2026, 12, 21, 23, 180), false},
        DayCase{"SameDayNumberAMonthAgo", 180, Utc(2026, 12, 22, 12), Local(2026, 11, 22, 9, 180),
                false},
        DayCase{"SameDayNumberAYearAgo", 180, Utc(2026, 12, 22, 12), Local(2025, 12, 22, 9, 180),
                false},
        DayCase{"MinimumDate", 180, Utc(2026, 12, 22, 12), eng::DateTime::MinValue(), false},
        DayCase{"LaterTodayTheClockWasMovedBack", 180, Utc(2026, 12, 22, 12),
                Local(2026, 12, 22, 18, 180), false},
        DayCase{"TomorrowSameTime", 180, Utc(2026, 12, 22, 12), Local(2026, 12, 23, 15, 180),
                false},
        // A UTC moment is read in local time: the same UTC day can be yesterday here.
        DayCase{"UtcEarlierToday", 180, Utc(2026, 12, 22, 12), Utc(2026, 12, 22, 1), true},
        DayCase{"UtcYesterdayLocally", -300, Utc(2026, 12, 22, 6), Utc(2026, 12, 22, 3), false},
        // First day of a month against the last of the one before.
        DayCase{"NewMonth", 0, Utc(2027, 1, 1, 0, 30), Local(2026, 12, 31, 23, 0), false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CalendarRoundTripTest, AStoredDateReadBackFromItsTextIsStillToday) {
    eng::Clock::UseVirtual(Utc(2026, 12, 22, 12));
    eng::DateTime::OverrideLocalOffset(180);
    // Now is 15:00 local, so an hour earlier is 14:00 on the same date and does not slip over
    // midnight.
    const eng::DateTime stored = eng::Clock::LocalNow().AddSeconds(-3600.0);
    const auto parsed = eng::DateTime::Parse(stored.ToIsoString());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(Calendar::IsToday(*parsed));
    eng::DateTime::OverrideLocalOffset(std::nullopt);
}

}  // namespace
