/*
 * Passes tasks through one queue, guarded by one mutex, to threads started in the constructor. Run
 * adds a task and wakes a worker; Work takes the oldest one and runs it. Shutdown sets the stop
 * flag, and the workers empty the queue before they are joined.
 */
#include "RequestWorkers.h"

namespace AccountServer {

RequestWorkers::RequestWorkers(std::size_t threads) {
    for (std::size_t i = 0; i < threads; ++i) {
        _threads.emplace_back([this] { Work(); });
    }
}

RequestWorkers::~RequestWorkers() {
    Shutdown();
}

void RequestWorkers::Run(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            return;
        }
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
}

void RequestWorkers::Shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Taking the threads out under the lock leaves a second call, such as the destructor's,
        // nothing to join.
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void RequestWorkers::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
        if (_tasks.empty()) {
            return;  // stopping, nothing left to run
        }
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        // The task runs unlocked, so other workers and Run can go on meanwhile. It must not throw:
        // an exception leaving a thread ends the process.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace AccountServer
