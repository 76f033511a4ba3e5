#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace eng::testing {

// An HTTP server on 127.0.0.1 (a free port) for the client tests. Routes:
//   POST /echo          200, records the request, replies with REPLY_BODY as text/plain
//   POST /status/<n>    status n with body "status <n>"
//   POST /redirect      302 to a file: address
//   POST /slow          waits until released (or 5 s), then 200
//   POST /big           a 2 MiB body with Content-Length; /big-chunked the same, chunked
class LoopbackHttpServer {
  public:
    static const std::string REPLY_BODY;

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    std::string Url(const std::string& path) const;
    int Port() const { return _port; }
    // Lets every waiting /slow request answer.
    void ReleaseSlow();

    struct Received {
        std::string Body;
        std::string ContentType;
        std::string CustomHeader;  // X-Test
        int Count = 0;
    };
    Received LastEcho() const;

  private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _isReleased = false;
    Received _last;
};

// A TCP server that reads a request's head, writes fixed bytes and closes: replies no HTTP
// server would send (nothing at all, a cut-off body, garbage).
class RawReplyServer {
  public:
    explicit RawReplyServer(std::string reply);
    ~RawReplyServer();
    std::string Url(const std::string& path) const;

  private:
    void Serve();

    std::string _reply;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace eng::testing
