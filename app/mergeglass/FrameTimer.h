#pragma once

#include <chrono>
#include <cstdint>

#include "core/FrameSystem.h"
#include "core/Json.h"

namespace mergeglass {

// Measures how long each frame's work takes (input to the settings flush, without the pacing
// sleep), for `dump frames`: the number of frames and the slowest one.
class FrameTimer : public eng::FrameSystem {
  public:
    void OnInput() override;
    void OnFlush() override;
    eng::Json Report() const;

  private:
    std::chrono::steady_clock::time_point _start{};
    bool _running = false;
    std::int64_t _frames = 0;
    double _worstMs = 0.0;
    std::int64_t _worstFrame = -1;
};

}  // namespace mergeglass
