#pragma once

#include "core/DateTime.h"

namespace eng {

// Wall-clock time. The only place that reads the system clock. In virtual mode the wall clock is
// the start moment plus the virtual time the frame loop has advanced, so runs are reproducible.
// On the real clock the frame loop latches it: once frames run, "now" holds still through a frame
// and moves by each frame's length, as the virtual clock does, so a recorded real-time game
// plays back to the same times; when it strays from the system clock by more than
// RESYNC_SECONDS (a suspended machine, a changed clock) it is set to the system clock again at
// a frame's start.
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
    // Moves the clock forward by a frame (the frame loop calls this once per frame); on the real
    // clock, only once it is latched.
    static void Advance(double seconds);
    // Real mode: the start of a frame, before anything of it reads the clock (the frame loop).
    static void BeginFrame();
    static constexpr double RESYNC_SECONDS = 2.0;
    // Virtual mode: sets "now" directly, keeping RealtimeSinceStart monotonic.
    static void SetUtcNow(DateTime utcNow);
    // Virtual mode: the clock exactly as it was at a recorded moment (UTC ticks and the seconds
    // since start).
    static void RestoreVirtual(std::int64_t utcTicks, double elapsed);
    // Reads the system clock once, for seeding the virtual start.
    static DateTime SystemUtcNow();
};

}  // namespace eng
