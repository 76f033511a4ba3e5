/*
 * Answers every time query from one process-wide state with two modes. Virtual time moves only
 * when told to; real time follows the system clock until the first BeginFrame latches it, then
 * moves by Advance. The frame loop calls BeginFrame before anything in the frame reads the time.
 */
#include "core/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace eng {
namespace {

// Only the latched pair is atomic. The mode and virtual fields are plain, so change them only
// while no other thread reads the clock.
struct ClockState {
    bool isVirtual = false;
    std::int64_t virtualUtcTicks = 0;
    double virtualElapsed = 0.0;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
    // Real mode, once frames run: "now" as the frame loop latched it. Other threads read it.
    std::atomic<bool> realLatched{false};
    std::atomic<std::int64_t> realUtcTicks{0};
};

// Truncates toward zero, dropping any fraction of a tick.
std::int64_t FrameTicks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(DateTime::TICKS_PER_SECOND));
}

// Built on first use, which is also when realStart is first taken.
ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

DateTime Clock::SystemUtcNow() {
    auto now = std::chrono::system_clock::now();
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return DateTime::FromUnixMicros(micros);
}

DateTime Clock::UtcNow() {
    if (State().isVirtual) {
        return DateTime(State().virtualUtcTicks, DateTimeKind::Utc);
    }
    // Acquire pairs with the release in BeginFrame: whoever sees the flag set also sees the ticks
    // stored before it.
    if (State().realLatched.load(std::memory_order_acquire)) {
        return DateTime(State().realUtcTicks.load(std::memory_order_relaxed), DateTimeKind::Utc);
    }
    return SystemUtcNow();
}

DateTime Clock::LocalNow() {
    return UtcNow().ToLocal();
}

double Clock::RealtimeSinceStart() {
    if (State().isVirtual) {
        return State().virtualElapsed;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - State().realStart)
        .count();
}

void Clock::UseVirtual(DateTime utcStart) {
    State().isVirtual = true;
    State().virtualUtcTicks = utcStart.ToUniversal().Ticks();
    State().virtualElapsed = 0.0;
}

void Clock::UseReal() {
    State().isVirtual = false;
    State().realStart = std::chrono::steady_clock::now();
    // Dropping the latch makes the next BeginFrame take the system time however small the drift.
    State().realLatched.store(false, std::memory_order_release);
}

bool Clock::IsVirtual() {
    return State().isVirtual;
}

void Clock::BeginFrame() {
    ClockState& s = State();
    if (s.isVirtual) {
        return;
    }
    const std::int64_t system = SystemUtcNow().Ticks();
    const std::int64_t latched = s.realUtcTicks.load(std::memory_order_relaxed);
    // Drift counts in both directions: 1.5 s is left alone, 2.5 s ahead or behind resets the
    // latch, so "now" may step back here.
    if (!s.realLatched.load(std::memory_order_relaxed) ||
        std::llabs(system - latched) > FrameTicks(RESYNC_SECONDS)) {
        s.realUtcTicks.store(system, std::memory_order_relaxed);
        s.realLatched.store(true, std::memory_order_release);
    }
}

void Clock::Advance(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    if (!State().isVirtual) {
        // Before the first latch there is no stored time to move.
        if (State().realLatched.load(std::memory_order_relaxed)) {
            State().realUtcTicks.fetch_add(FrameTicks(seconds), std::memory_order_relaxed);
        }
        return;
    }
    State().virtualElapsed += seconds;
    State().virtualUtcTicks +=
        static_cast<std::int64_t>(seconds * static_cast<double>(DateTime::TICKS_PER_SECOND));
}

// Takes both values as given, whereas UseVirtual converts to UTC and restarts the elapsed time at
// zero.
void Clock::RestoreVirtual(std::int64_t utcTicks, double elapsed) {
    State().isVirtual = true;
    State().virtualUtcTicks = utcTicks;
    State().virtualElapsed = elapsed;
}

void Clock::SetUtcNow(DateTime utcNow) {
    // Ignored on the real clock.
    if (State().isVirtual) {
        State().virtualUtcTicks = utcNow.ToUniversal().Ticks();
    }
}

}  // namespace eng
