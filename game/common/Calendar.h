#pragma once

#include "core/Clock.h"
#include "core/DateTime.h"

// Calendar rules of stored moments, read against the local clock.
class Calendar {
  public:
    // True when the stored moment falls on today's local calendar date (year, month and day all
    // equal) and is not later than now. A moment from a clock that has since been moved back is
    // not today; the minimum date never is. UTC moments are read in local time.
    static bool IsToday(const eng::DateTime& stored) {
        const eng::DateTime now = eng::Clock::LocalNow();
        const eng::DateTime local =
            stored.Kind() == eng::DateTimeKind::Utc ? stored.ToLocal() : stored;
        if (local.Year() != now.Year() || local.Month() != now.Month() ||
            local.Day() != now.Day()) {
            return false;
        }
        return local.Ticks() <= now.Ticks();
    }
};
