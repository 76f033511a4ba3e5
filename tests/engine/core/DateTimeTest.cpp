/*
 * Checks DateTime's ISO text, in both directions, and its calendar fields. The fixture pins the
 * local offset, because the local times expected here would otherwise depend on the machine's time
 * zone.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"

namespace eng {
namespace {

class DateTimeTest : public ::testing::Test {
  protected:
    // Minutes east of UTC: 180 is the +03:00 seen in the expected texts.
    void SetUp() override { DateTime::OverrideLocalOffset(180); }
    void TearDown() override { DateTime::OverrideLocalOffset(std::nullopt); }
};

// The suffix follows the kind: Z for UTC, an offset for local time and nothing for unspecified.
// The fraction has seven digits and is left out when it is zero.
TEST_F(DateTimeTest, WritesRoundTripText) {
    DateTime utc =
        DateTime::FromParts(2026, 12, 22, 20, 38, 39, DateTimeKind::Utc).AddSeconds(0.1234567);
    EXPECT_EQ(utc.ToIsoString(), "2026-12-22T20:38:39.1234567Z");
    EXPECT_EQ(utc.ToLocal().ToIsoString(), "2026-12-22T23:38:39.1234567+03:00");
    EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
}

// Text with a numeric offset is converted to local time, not kept as written: 20:38 at -05:00 is
// 01:38 UTC on the 23rd, which is 04:38 at +03:00.
TEST_F(DateTimeTest, ParsesWhatOtherWritersProduce) {
    struct Case {
        const char* text;
        int year, month, day, hour;
        DateTimeKind kind;
    };
    for (Case c : {Case{"0001-01-01T00:00:00", 1, 1, 1, 0, DateTimeKind::Unspecified},
                   Case{"2026-12-22T23:38:39.1234567+03:00", 2026, 12, 22, 23, DateTimeKind::Local},
                   Case{"2026-12-22T20:38:39.12Z", 2026, 12, 22, 20, DateTimeKind::Utc},
                   Case{"2026-12-22T20:38:39-05:00", 2026, 12, 23, 4, DateTimeKind::Local},
                   Case{"2024-02-29T12:00:00", 2024, 2, 29, 12, DateTimeKind::Unspecified}}) {
        auto d = DateTime::Parse(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->Year(), c.year) << c.text;
        EXPECT_EQ(d->Month(), c.month) << c.text;
        EXPECT_EQ(d->Day(), c.day) << c.text;
        EXPECT_EQ(d->Hour(), c.hour) << c.text;
        EXPECT_EQ(d->Kind(), c.kind) << c.text;
    }
    auto full = DateTime::Parse("2026-12-22T23:38:39.1234567+03:00");
    EXPECT_EQ(full->ToIsoString(), "2026-12-22T23:38:39.1234567+03:00");
}

// Out-of-range fields, a one-digit offset, a point without digits and trailing text are refused as
// a whole; nothing is parsed partially.
TEST_F(DateTimeTest, RejectsMalformedText) {
    for (const char* bad :
         {"", "2026", "2026-13-01T00:00:00", "2026-12-22T25:00:00", "2026-12-22T10:00:00+3",
          "yesterday", "2026-12-22T10:00:00.Z", "2026-12-22T10:00:00Zjunk"}) {
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    }
}

TEST_F(DateTimeTest, CalendarFieldsAcrossYearBoundary) {
    // One second carries through minute, hour, day and month into the year; DayOfYear counts from
    // 1.
    DateTime d = DateTime::FromParts(2026, 12, 31, 23, 59, 59).AddSeconds(1);
    EXPECT_EQ(d.Year(), 2027);
    EXPECT_EQ(d.Month(), 1);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.DayOfYear(), 1);
}

}  // namespace
}  // namespace eng
