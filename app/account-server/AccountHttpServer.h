#pragma once

#include <memory>
#include <string>

namespace AccountServer {

class AccountService;
class ConnectionLoop;

// HTTP on top of AccountService: POST on each of the ten paths, body passed through
// as it came (form-escaped JSON), reply as application/json; other methods on those paths get
// 405. Form bodies above 8 KiB and other bodies above 64 KiB are refused (413). Connections are
// served by one loop that hands only whole requests to a few workers (ConnectionLoop), so slow
// or idle clients never hold up a request: a connection is closed after a second without a
// request, and a request that has not arrived whole within 5 s of its first byte gets 408.
class AccountHttpServer {
  public:
    explicit AccountHttpServer(AccountService& service);
    ~AccountHttpServer();

    // Binds host:port; port 0 picks a free port. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Serve();
    // Safe from another thread, and before Serve (which then returns at once).
    void Stop();

  private:
    class Router;
    std::unique_ptr<Router> _router;
    std::unique_ptr<ConnectionLoop> _loop;
    int _listenSocket = -1;
};

}  // namespace AccountServer
