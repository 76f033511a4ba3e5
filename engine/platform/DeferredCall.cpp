/*
 * Runs a callback one frame later through a coroutine that owns it, or inside the call when no
 * Scheduler is current.
 */
#include "platform/DeferredCall.h"

#include "async/Async.h"

namespace eng {
namespace {

Task<void> RunNextFrame(std::function<void()> callback) {
    co_await async::NextFrame();
    callback();
}

}  // namespace

void DeferredCall::NextFrame(std::function<void()> callback) {
    if (!Scheduler::HasCurrent()) {
        callback();
        return;
    }
    RunNextFrame(std::move(callback)).Forget();
}

}  // namespace eng
