#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace BoardServer {

class BoardService;

// HTTP on top of BoardService (routes in config/README.md). Bodies above the replay cap (as
// base64, plus room for the other fields) are refused by the HTTP layer with 413.
class BoardHttpServer {
  public:
    explicit BoardHttpServer(BoardService& service);
    ~BoardHttpServer();

    // Binds host:port; port 0 picks a free port. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    bool Serve();
    void Stop();

  private:
    std::unique_ptr<httplib::Server> _server;
};

}  // namespace BoardServer
