/*
 * Runs posted jobs in order on one thread, which sleeps on a condition variable while the queue is
 * empty.
 */
#include "services/internal/SerialWorker.h"

namespace eng {

// _thread is declared last, so the mutex, queue and flag exist before Loop uses them.
SerialWorker::SerialWorker() : _thread([this] { Loop(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

std::shared_future<void> SerialWorker::Post(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::shared_future<void> done = task.get_future().share();
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(task));
    }
    _wake.notify_one();
    return done;
}

void SerialWorker::Loop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        // Empty here means _stop is set; jobs still queued at shutdown run first.
        if (_jobs.empty()) {
            return;  // stopping, and nothing is left to write
        }
        std::packaged_task<void()> task = std::move(_jobs.front());
        _jobs.pop_front();
        // Unlocked so that Post need not wait for a running job.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace eng
