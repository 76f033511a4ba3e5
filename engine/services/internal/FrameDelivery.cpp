/*
 * Delivers a service's reply from a coroutine that sleeps for some frames on the current
 * scheduler, or on the spot when there is none.
 */
#include "services/internal/FrameDelivery.h"

#include <algorithm>

#include "async/Async.h"
#include "core/Log.h"

namespace eng::services {
namespace {

Task<void> DeliverAfterFrames(int frames, std::weak_ptr<const void> owner,
                              std::function<void()> callback, std::shared_future<void> done) {
    for (int i = 0; i < frames; ++i) {
        co_await async::NextFrame();
    }
    // This blocks the thread rather than adding frames, so a slow job stalls the frame.
    if (done.valid()) {
        done.wait();
    }
    // Checked last, because the owner can go away during the frames above.
    if (owner.expired()) {
        co_return;
    }
    callback();
}

}  // namespace

void DeliverLater(int frames, std::weak_ptr<const void> owner, std::function<void()> callback,
                  std::shared_future<void> done) {
    if (!Scheduler::HasCurrent()) {
        Log::Error("Service reply delivered at once: no frame loop is running");
        if (done.valid()) {
            done.wait();
        }
        if (!owner.expired()) {
            callback();
        }
        return;
    }
    DeliverAfterFrames(std::max(frames, 1), std::move(owner), std::move(callback), std::move(done))
        .Forget();
}

}  // namespace eng::services
