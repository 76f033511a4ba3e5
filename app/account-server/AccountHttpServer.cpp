#include "AccountHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <array>
#include <string_view>

#include "AccountService.h"
#include "ConnectionWorkers.h"
#include "account/net/WebApiConfig.h"

namespace AccountServer {
namespace {

using VelmoraID::WebApiConfig;

constexpr std::size_t MAX_BODY = 64 * 1024;
// A connection idle this long is closed, so idle clients give their threads back quickly.
constexpr time_t IDLE_SECONDS = 1;
// Threads for connections at once; beyond it new connections wait for a free one.
constexpr std::size_t MAX_CONNECTION_THREADS = 512;
constexpr std::size_t KEEP_ALIVE_REQUESTS = 1000;
// Connections waiting to be taken; the HTTP layer itself listens with room for only 5, which
// drops connections of a burst (they come back a second later, or not at all).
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

}  // namespace

AccountHttpServer::AccountHttpServer(AccountService& service)
    : _server(std::make_unique<httplib::Server>()) {
    _server->set_payload_max_length(MAX_BODY);
    _server->set_keep_alive_timeout(IDLE_SECONDS);
    // A busy client keeps its connection instead of reconnecting every five requests.
    _server->set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    // Replies go out in two writes (head, body); without this each waits for a delayed ACK.
    _server->set_tcp_nodelay(true);
    _server->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        _listenSocket = sock;
    });
    _server->new_task_queue = [] { return new ConnectionWorkers(MAX_CONNECTION_THREADS); };
    // Every path takes only POST; any other method is told so.
    auto onlyPost = [](const httplib::Request&, httplib::Response& response) {
        response.status = 405;
        response.set_header("Allow", "POST");
        response.set_content(R"({"message":"Only POST is allowed here"})",
                             "application/json; charset=utf-8");
    };
    for (std::string_view path : PATHS) {
        const std::string pattern(path);
        _server->Get(pattern, onlyPost);
        _server->Put(pattern, onlyPost);
        _server->Patch(pattern, onlyPost);
        _server->Delete(pattern, onlyPost);
        _server->Options(pattern, onlyPost);
    }
    for (std::string_view path : PATHS) {
        // httplib treats the pattern as a regular expression; the paths hold nothing special
        // but '-' and '/', which match themselves.
        _server->Post(std::string(path), [&service, path](const httplib::Request& request,
                                                          httplib::Response& response) {
            AccountService::Reply reply = service.Handle(path, request.body);
            response.status = reply.Status;
            response.set_content(reply.Body, "application/json; charset=utf-8");
        });
    }
}

AccountHttpServer::~AccountHttpServer() = default;

int AccountHttpServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? _server->bind_to_any_port(host)
                                : (_server->bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only changes its backlog.
    if (bound > 0 && _listenSocket >= 0) {
        ::listen(_listenSocket, LISTEN_BACKLOG);
    }
    return bound;
}

bool AccountHttpServer::Serve() {
    return _server->listen_after_bind();
}

void AccountHttpServer::Stop() {
    _server->stop();
}

}  // namespace AccountServer
