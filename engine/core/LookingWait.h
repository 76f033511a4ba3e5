#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace eng {

// How a background thread waits for work that a frame hands it, so that handing work over never
// costs the frame a thread wake-up: the thread looks for work by itself. While work keeps coming
// it looks every `interval`; after `quietLooks` looks in a row that found nothing it looks only
// every `restInterval`, so an idle program is seldom woken. Whatever cannot wait tells it (Tell).
// Wait is called under the mutex that guards the work.
class LookingWait {
  public:
    LookingWait(std::chrono::milliseconds interval, int quietLooks,
                std::chrono::milliseconds restInterval)
        : _interval(interval), _restInterval(restInterval), _quietLooks(quietLooks) {}

    // The thread: waits until `ready` holds or the next look is due. `foundWork` says whether
    // its last look found anything.
    template <class Ready>
    void Wait(std::unique_lock<std::mutex>& lock, bool foundWork, Ready ready) {
        _emptyLooks = foundWork ? 0 : std::min(_emptyLooks + 1, _quietLooks);
        _wake.wait_for(lock, _emptyLooks >= _quietLooks ? _restInterval : _interval, ready);
    }

    // Wakes the thread at once.
    void Tell() { _wake.notify_one(); }

  private:
    std::condition_variable _wake;
    const std::chrono::milliseconds _interval;
    const std::chrono::milliseconds _restInterval;
    const int _quietLooks;
    int _emptyLooks = 0;
};

}  // namespace eng
