#include "AccountHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

#include "AccountService.h"
#include "ConnectionLoop.h"
#include "account/net/WebApiConfig.h"

namespace AccountServer {
namespace {

using VelmoraID::WebApiConfig;

constexpr std::size_t MAX_BODY = 64 * 1024;
// A connection idle this long is closed; it costs little, but a descriptor all the same.
constexpr std::chrono::milliseconds IDLE{1000};
// From a request's first byte to its last; the game sends a request in one go.
constexpr std::chrono::milliseconds REQUEST_DEADLINE{5000};
constexpr std::size_t KEEP_ALIVE_REQUESTS = 1000;
// The service takes one request at a time; the workers only parse and write around it.
constexpr std::size_t WORKERS = 4;
// Connections waiting to be taken: a burst of connects must not be dropped.
constexpr int LISTEN_BACKLOG = 512;
constexpr std::array<std::string_view, 10> PATHS = {
    WebApiConfig::LOGIN,
    WebApiConfig::LOGOUT,
    WebApiConfig::REGISTER,
    WebApiConfig::CHECK_USER_META_DATA,
    WebApiConfig::VERIFICATION_CODE,
    WebApiConfig::RESTORE_PASSWORD,
    WebApiConfig::RESTORE_PASSWORD_CHECK,
    WebApiConfig::RESTORE_PASSWORD_UPDATE,
    WebApiConfig::PING_START,
    WebApiConfig::PING_LIVE,
};

// One request that is already here, for the HTTP layer to read; what it writes is kept for the
// connection loop to send.
class GatheredStream : public httplib::Stream {
  public:
    GatheredStream(std::string_view request, std::string& reply, int socket)
        : _request(request), _reply(reply), _socket(socket) {}

    bool is_readable() const override { return _read < _request.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t count = std::min(size, _request.size() - _read);
        std::memcpy(ptr, _request.data() + _read, count);
        _read += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* ptr, size_t size) override {
        _reply.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(getsockname, ip, port);
    }
    // Nothing may wait on the socket through this stream: its bytes are all here already.
    socket_t socket() const override { return INVALID_SOCKET; }

  private:
    void Address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        ip.clear();
        port = 0;
        if (name(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
            inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            port = ntohs(v4->sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }

    std::string_view _request;
    std::size_t _read = 0;
    std::string& _reply;
    int _socket;
};

}  // namespace

// The HTTP layer's routing and replies, fed whole requests by the connection loop rather than
// reading sockets itself.
class AccountHttpServer::Router : public httplib::Server {
  public:
    ConnectionLoop::Answer Exchange(std::string_view request, bool last, int socket) {
        ConnectionLoop::Answer answer;
        GatheredStream stream(request, answer.Bytes, socket);
        bool closed = false;
        const bool ok = process_request(stream, last, closed, [](httplib::Request&) {});
        answer.Close = last || closed || !ok;
        return answer;
    }
};

AccountHttpServer::AccountHttpServer(AccountService& service)
    : _router(std::make_unique<Router>()) {
    _router->set_payload_max_length(MAX_BODY);
    // Only the Keep-Alive header of replies reads these: the loop keeps the promise.
    _router->set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(IDLE).count());
    _router->set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    // Every path takes only POST; any other method is told so.
    auto onlyPost = [](const httplib::Request&, httplib::Response& response) {
        response.status = 405;
        response.set_header("Allow", "POST");
        response.set_content(R"({"message":"Only POST is allowed here"})",
                             "application/json; charset=utf-8");
    };
    for (std::string_view path : PATHS) {
        const std::string pattern(path);
        _router->Get(pattern, onlyPost);
        _router->Put(pattern, onlyPost);
        _router->Patch(pattern, onlyPost);
        _router->Delete(pattern, onlyPost);
        _router->Options(pattern, onlyPost);
    }
    for (std::string_view path : PATHS) {
        // httplib treats the pattern as a regular expression; the paths hold nothing special
        // but '-' and '/', which match themselves.
        _router->Post(std::string(path), [&service, path](const httplib::Request& request,
                                                          httplib::Response& response) {
            AccountService::Reply reply = service.Handle(path, request.body);
            response.status = reply.Status;
            response.set_content(reply.Body, "application/json; charset=utf-8");
        });
    }
    ConnectionLoop::Limits limits;
    limits.Idle = IDLE;
    limits.Request = REQUEST_DEADLINE;
    limits.MaxBody = MAX_BODY;
    limits.RequestsPerConnection = KEEP_ALIVE_REQUESTS;
    limits.Workers = WORKERS;
    _loop = std::make_unique<ConnectionLoop>(
        limits, [router = _router.get()](std::string_view request, bool last, int socket) {
            return router->Exchange(request, last, socket);
        });
}

AccountHttpServer::~AccountHttpServer() {
    _loop.reset();  // its workers call the router
    if (_listenSocket >= 0) {
        close(_listenSocket);
    }
}

int AccountHttpServer::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    int bound = -1;
    for (addrinfo* at = found; at != nullptr && bound < 0; at = at->ai_next) {
        const int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            continue;
        }
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (bind(fd, at->ai_addr, at->ai_addrlen) != 0 || listen(fd, LISTEN_BACKLOG) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            close(fd);
            continue;
        }
        bound = address.ss_family == AF_INET6
                    ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
                    : ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
        _listenSocket = fd;
    }
    freeaddrinfo(found);
    return bound;
}

bool AccountHttpServer::Serve() {
    if (_listenSocket < 0) {
        return false;
    }
    const int socket = _listenSocket;
    _listenSocket = -1;  // the loop owns it now
    return _loop->Run(socket);
}

void AccountHttpServer::Stop() {
    _loop->Stop();
}

}  // namespace AccountServer
