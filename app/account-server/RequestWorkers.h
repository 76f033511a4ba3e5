#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace AccountServer {

// A few threads that run whole requests, in the order they were handed in. They never wait on a
// client: a request reaches them only once all of its bytes are in, and what they answer is
// written by the connection loop.
class RequestWorkers {
  public:
    explicit RequestWorkers(std::size_t threads);
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    void Run(std::function<void()> task);
    // Runs what was handed in, then joins the threads; later tasks are dropped.
    void Shutdown();

  private:
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

}  // namespace AccountServer
