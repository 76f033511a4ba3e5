#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RequestFramer.h"
#include "RequestWorkers.h"

namespace AccountServer {

// Serves connections from one thread with epoll: it gathers each request until it is whole, and
// only then hands it to a worker, so a client that sends slowly, or not at all, holds up nobody
// but itself. Every wait is bounded: a kept-alive connection without a next request is closed
// after `Idle`; a request must arrive whole within `Request` of its first byte (else 408); a
// reply must be taken within `Reply`. Heads above `MaxHead` are refused (431), bodies above
// `MaxBody` (413), framing that cannot be read (400); each refusal closes the connection.
class ConnectionLoop {
  public:
    struct Limits {
        std::chrono::milliseconds Idle{1000};
        std::chrono::milliseconds Request{5000};
        std::chrono::milliseconds Reply{5000};
        std::size_t MaxHead = 16 * 1024;
        std::size_t MaxBody = 64 * 1024;
        std::size_t RequestsPerConnection = 1000;
        std::size_t Workers = 4;
        // Beyond it new connections wait in the listen queue.
        std::size_t MaxConnections = 10000;
    };
    struct Answer {
        std::string Bytes;
        bool Close = false;  // the connection ends once these bytes are sent
    };
    // Runs on a worker: one whole request in, its reply out. `last`: the reply is the
    // connection's last. `socket` is the client's, for its address only.
    using Handler = std::function<Answer(std::string_view request, bool last, int socket)>;

    ConnectionLoop(Limits limits, Handler handler);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Serves the listening socket (owned from here on) until Stop(); false when it cannot.
    bool Run(int listenSocket);
    // Safe from any thread, and before Run (which then returns at once).
    void Stop();

  private:
    struct Connection;
    struct Done {
        int Fd;
        Answer Reply;
    };
    using TimePoint = std::chrono::steady_clock::time_point;

    void Accept();
    void OnEvent(Connection& connection);
    void Read(Connection& connection);
    void Advance(Connection& connection);
    void Dispatch(Connection& connection);
    void Refuse(Connection& connection, int status, std::string_view reason,
                std::string_view message);
    void StartWriting(Connection& connection, std::string bytes, bool close);
    void Flush(Connection& connection);
    void Drain(Connection& connection);
    void Close(Connection& connection);
    void Watch(Connection& connection, std::uint32_t events);
    void WatchListener(bool on);
    void TakeDone();
    void Sweep(TimePoint now);

    const Limits _limits;
    const Handler _handler;
    int _epoll = -1;
    int _wake = -1;
    int _listen = -1;
    bool _listening = false;
    bool _stopping = false;
    std::atomic<bool> _stopAsked{false};
    std::unordered_map<int, std::unique_ptr<Connection>> _connections;
    std::mutex _doneMutex;
    std::vector<Done> _done;
    RequestWorkers _workers;
};

}  // namespace AccountServer
