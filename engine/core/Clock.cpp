#include "core/Clock.h"

#include <chrono>

namespace eng {
namespace {

struct ClockState {
    bool isVirtual = false;
    std::int64_t virtualUtcTicks = 0;
    double virtualElapsed = 0.0;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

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
}

bool Clock::IsVirtual() {
    return State().isVirtual;
}

void Clock::Advance(double seconds) {
    if (!State().isVirtual || seconds <= 0.0) {
        return;
    }
    State().virtualElapsed += seconds;
    State().virtualUtcTicks +=
        static_cast<std::int64_t>(seconds * static_cast<double>(DateTime::TICKS_PER_SECOND));
}

void Clock::RestoreVirtual(std::int64_t utcTicks, double elapsed) {
    State().isVirtual = true;
    State().virtualUtcTicks = utcTicks;
    State().virtualElapsed = elapsed;
}

void Clock::SetUtcNow(DateTime utcNow) {
    if (State().isVirtual) {
        State().virtualUtcTicks = utcNow.ToUniversal().Ticks();
    }
}

}  // namespace eng
