#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace AccountServer {

// The HTTP layer serves each connection on one thread for as long as the connection lives, so a
// fixed small pool is taken up by clients that hold idle connections open and real requests
// queue behind them. Here a connection gets a thread of its own at once (a new one when none is
// free), up to `maxThreads`; only beyond that do connections wait.
class ConnectionWorkers : public httplib::TaskQueue {
  public:
    explicit ConnectionWorkers(std::size_t maxThreads);
    ~ConnectionWorkers() override;

    void enqueue(std::function<void()> task) override;
    void shutdown() override;

  private:
    void Work();

    const std::size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace AccountServer
