#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "async/Cancellation.h"
#include "async/Scheduler.h"
#include "async/Task.h"

namespace eng {

// Awaitables for coroutines run on the frame loop. Every wait says which clock it counts.
namespace async {

struct WaitAwaiter {
    Waiter waiter;
    bool await_ready() noexcept {
        if (waiter.token.IsCancellationRequested()) {
            waiter.result = WaitResult::Cancelled;
            return true;
        }
        return false;
    }
    void await_suspend(std::coroutine_handle<> h) {
        waiter.handle = h;
        Scheduler::Current().Register(&waiter);
    }
    WaitResult await_resume() const noexcept { return waiter.result; }
};

// Waits the given milliseconds of the given clock (scaled game time by default).
// Returns Cancelled when the token was cancelled first.
WaitAwaiter Delay(int milliseconds, TimeKind kind = TimeKind::Scaled,
                  CancellationToken token = CancellationToken::None());
inline WaitAwaiter Delay(int milliseconds, CancellationToken token) {
    return Delay(milliseconds, TimeKind::Scaled, std::move(token));
}
// Resumes on the next frame, after that frame's Update.
WaitAwaiter NextFrame(CancellationToken token = CancellationToken::None());
// Resumes after this frame was drawn (screen capture happens there).
WaitAwaiter EndOfFrame();
// Resumes on the first scheduler pass where the predicate is true (checked once per frame).
WaitAwaiter WaitUntil(std::function<bool()> predicate,
                      CancellationToken token = CancellationToken::None());

// Destroys every coroutine frame that is still suspended; for teardown between runs and tests.
void DestroyAllSuspended();
std::size_t LiveFrameCount();

}  // namespace async
}  // namespace eng
