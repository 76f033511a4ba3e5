#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace VelmoraID::testing {

// A scripted account service on 127.0.0.1 (a free port): every POST under /api/v1/auth/ is
// recorded as it arrived and answered with the reply scripted for its path; a path without one
// gets 200 with a ping-shaped reply.
class LoopbackAccountServer {
  public:
    struct Reply {
        int Status = 200;
        std::string Body;
    };
    struct Received {
        std::string Path;
        std::string Body;  // as sent, still form-escaped
        std::string ContentType;
    };

    LoopbackAccountServer();
    ~LoopbackAccountServer();

    std::string BaseUrl() const;
    void Script(const std::string& path, Reply reply);
    std::vector<Received> ReceivedAt(const std::string& path) const;

  private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, Reply>> _script;
    std::vector<Received> _received;
};

// Accepts a connection, reads the request's first bytes and closes it without a reply.
class DroppingServer {
  public:
    DroppingServer();
    ~DroppingServer();
    std::string BaseUrl() const;

  private:
    void Serve();
    int _listener = -1;
    int _port = 0;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace VelmoraID::testing
