#pragma once

#include "core/DateTime.h"

namespace eng {

// Wall-clock time. The only place that reads the system clock. In virtual mode the wall clock is
// the start moment plus the virtual time the frame loop has advanced, so runs are reproducible.
class Clock {
  public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Seconds since the process (or the virtual clock) started; never scaled.
    static double RealtimeSinceStart();

    // Switches to the virtual clock starting at the given UTC moment (tests set it per case).
    static void UseVirtual(DateTime utcStart);
    static void UseReal();
    static bool IsVirtual();
    // Virtual mode: moves the clock forward (the frame loop calls this once per frame).
    static void Advance(double seconds);
    // Virtual mode: sets "now" directly, keeping RealtimeSinceStart monotonic.
    static void SetUtcNow(DateTime utcNow);
    // Virtual mode: the clock exactly as it was at a recorded moment (UTC ticks and the seconds
    // since start).
    static void RestoreVirtual(std::int64_t utcTicks, double elapsed);
    // Reads the system clock once, for seeding the virtual start.
    static DateTime SystemUtcNow();
};

}  // namespace eng
