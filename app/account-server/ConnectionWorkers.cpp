/*
 * Runs queued tasks on worker threads that are started on demand and kept until shutdown. enqueue,
 * shutdown and the Work loop share the queue, the idle count and the stop flag under one mutex,
 * which is released while a task runs. Tasks queued before shutdown still run; later ones are
 * dropped.
 */
#include "ConnectionWorkers.h"

namespace AccountServer {

ConnectionWorkers::ConnectionWorkers(std::size_t maxThreads) : _maxThreads(maxThreads) {}

ConnectionWorkers::~ConnectionWorkers() {
    shutdown();
}

void ConnectionWorkers::enqueue(std::function<void()> task) {
    std::unique_lock lock(_mutex);
    if (_stopping) {
        return;
    }
    _tasks.push_back(std::move(task));
    // A woken worker counts as idle until it regains the mutex, so _idle is compared with the
    // whole queue: two idle workers and three queued tasks call for another thread.
    if (_idle >= _tasks.size() || _threads.size() >= _maxThreads) {
        lock.unlock();
        _wake.notify_one();
        return;
    }
    _threads.emplace_back([this] { Work(); });
}

void ConnectionWorkers::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        if (_stopping && _threads.empty()) {
            return;
        }
        _stopping = true;
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void ConnectionWorkers::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
        --_idle;
        if (_tasks.empty()) {
            return;  // stopping, nothing left to serve
        }
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace AccountServer
