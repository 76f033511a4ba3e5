#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace eng {

// Runs file jobs of a service off the frame, one at a time and in the order they were posted,
// so a later write never lands before an earlier one. Jobs must not touch frame-loop state
// (objects, Time, Clock): they get everything they need by value.
class SerialWorker {
  public:
    SerialWorker();
    // Finishes every posted job, then stops.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // The future is ready once the job ran; an exception of the job is kept in it.
    std::shared_future<void> Post(std::function<void()> job);

  private:
    void Loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::packaged_task<void()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace eng
