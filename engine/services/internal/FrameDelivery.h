#pragma once

#include <functional>
#include <future>
#include <memory>

namespace eng::services {

// Calls `callback` on the frame loop `frames` frames from now (at least one), never inside the
// call that asked for it, as the outside services answer. When `done` is valid it is waited for
// as well (a worker job has normally finished long before), so the frame of delivery does not
// depend on disk speed. Dropped when `owner` expired first (the service went away).
// Needs the frame loop's scheduler; without one the callback runs at once and an error is logged.
void DeliverLater(int frames, std::weak_ptr<const void> owner, std::function<void()> callback,
                  std::shared_future<void> done = {});

}  // namespace eng::services
