#pragma once

#include <functional>
#include <memory>

#include "async/Scheduler.h"
#include "async/Task.h"
#include "tween/Ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

// How a tween runs; defaults: out-quad, no delay, scaled time, played once.
struct TweenDef {
    float Duration = 0.0f;
    Ease Easing = Ease::OutQuad;
    float Delay = 0.0f;
    TimeKind Time = TimeKind::Scaled;
    int Loops = 1;  // -1 repeats forever
    LoopType Loop = LoopType::Restart;
};

namespace detail {
struct TweenData;
}

// A handle to a running tween. Copyable; a default handle refers to nothing.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenData> data) : _data(std::move(data)) {}

    bool IsActive() const;
    // Stops the tween where it is; with complete, jumps to the end value and fires completion.
    // Awaiters of a killed tween resume either way.
    void Kill(bool complete = false);
    // Runs once when the tween reaches its end (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);
    // Completes when the tween ends or is killed.
    Task<void> AsTask() const;
    auto operator co_await() const { return AsTask().operator co_await(); }

  private:
    std::shared_ptr<detail::TweenData> _data;
};

}  // namespace eng
