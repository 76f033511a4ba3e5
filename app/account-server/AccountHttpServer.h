#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace AccountServer {

class AccountService;

// HTTP on top of AccountService: POST on each of the ten paths, body passed through
// as it came (form-escaped JSON), reply as application/json; other methods on those paths get
// 405. The HTTP layer refuses form bodies above 8 KiB and other bodies above 64 KiB (413). Each
// connection has a thread of its own and is closed after a second without a request.
class AccountHttpServer {
  public:
    explicit AccountHttpServer(AccountService& service);
    ~AccountHttpServer();

    // Binds host:port; port 0 picks a free port. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Serve();
    // Safe from another thread.
    void Stop();

  private:
    std::unique_ptr<httplib::Server> _server;
    int _listenSocket = -1;
};

}  // namespace AccountServer
