/*
 * Times the span from OnInput to the next OnFlush on the steady clock, keeping a frame count and
 * the slowest span for Report.
 */
#include "FrameTimer.h"

namespace mergeglass {

void FrameTimer::OnInput() {
    _start = std::chrono::steady_clock::now();
    _running = true;
}

void FrameTimer::OnFlush() {
    if (!_running) {
        return;
    }
    _running = false;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
            .count();
    if (ms > _worstMs) {
        _worstMs = ms;
        // Taken before the count goes up, so frames are numbered from 0.
        _worstFrame = _frames;
    }
    ++_frames;
}

eng::Json FrameTimer::Report() const {
    eng::Json report = eng::Json::object();
    report["frames"] = _frames;
    report["worst_ms"] = _worstMs;
    report["worst_frame"] = _worstFrame;
    return report;
}

}  // namespace mergeglass
