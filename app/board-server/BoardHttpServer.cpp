/*
 * Maps HTTP routes onto BoardService calls and copies each Reply into the httplib response. The
 * constructor sets limits and registers the handlers, which hold the service by reference, so it
 * must outlive the server. Bind comes first, then Serve, which blocks its thread until Stop is
 * called from another.
 */
#include "BoardHttpServer.h"

#include <httplib.h>

#include <map>

#include "BoardService.h"

namespace BoardServer {
namespace {

// An open keep-alive connection occupies one pool thread, so this also bounds how many connections
// are served at once.
constexpr std::size_t REQUEST_THREADS = 64;

void Send(httplib::Response& response, const Reply& reply) {
    response.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) {
        response.set_header(name, value);
    }
    response.set_content(reply.Body, reply.ContentType);
}

std::map<std::string, std::string> Params(const httplib::Request& request) {
    std::map<std::string, std::string> params;
    for (const auto& [name, value] : request.params) {
        params.emplace(name, value);  // the first of repeated names
    }
    return params;
}

}  // namespace

BoardHttpServer::BoardHttpServer(BoardService& service)
    : _server(std::make_unique<httplib::Server>()) {
    const std::size_t maxReplay = service.Config().Caps.MaxBytes;
    // Base64 turns each started group of 3 bytes into 4 characters: a cap of 100 bytes gives 34 *
    // 4 = 136, plus 65536 for the other fields.
    _server->set_payload_max_length((maxReplay + 2) / 3 * 4 + 64 * 1024);
    // Seconds an idle connection may hold its pool thread before it is closed.
    _server->set_keep_alive_timeout(2);
    _server->set_tcp_nodelay(true);
    _server->new_task_queue = [] { return new httplib::ThreadPool(REQUEST_THREADS); };

    _server->Get("/", [&service](const httplib::Request&, httplib::Response& response) {
        Send(response, service.Page());
    });
    _server->Get("/health", [&service](const httplib::Request&, httplib::Response& response) {
        Send(response, service.Health());
    });
    _server->Post("/api/players",
                  [&service](const httplib::Request& request, httplib::Response& response) {
                      Send(response, service.Register(request.body));
                  });
    _server->Post("/api/submissions",
                  [&service](const httplib::Request& request, httplib::Response& response) {
                      const std::string type = request.get_header_value("Content-Type");
                      // A prefix test, so "application/json; charset=utf-8" matches too; for other
                      // types the body is the replay itself and the fields come from the
                      // parameters.
                      if (type.rfind("application/json", 0) == 0) {
                          Send(response, service.SubmitJson(request.body));
                      } else {
                          Send(response, service.SubmitRaw(Params(request), request.body));
                      }
                  });
    // The pattern must match the whole path, otherwise httplib answers 404 without calling the
    // service; matches[1] is the first group.
    _server->Get(R"(/api/submissions/([A-Za-z0-9_.]{1,80}))",
                 [&service](const httplib::Request& request, httplib::Response& response) {
                     Send(response, service.Status(request.matches[1]));
                 });
    _server->Get(R"(/api/boards/([a-z0-9_]{1,32}))",
                 [&service](const httplib::Request& request, httplib::Response& response) {
                     Send(response, service.Board(request.matches[1], Params(request)));
                 });
    _server->Get(R"(/replays/([a-z0-9_]{1,32})/([a-z0-9-]{1,20})/([0-9a-f]{32}))",
                 [&service](const httplib::Request& request, httplib::Response& response) {
                     Send(response, service.ReplayFile(request.matches[1], request.matches[2],
                                                       request.matches[3]));
                 });
}

// Defined here because unique_ptr needs the complete httplib::Server to delete it, and the header
// only forward-declares it.
BoardHttpServer::~BoardHttpServer() = default;

int BoardHttpServer::Bind(const std::string& host, int port) {
    return port == 0 ? _server->bind_to_any_port(host)
                     : (_server->bind_to_port(host, port) ? port : -1);
}

bool BoardHttpServer::Serve() {
    return _server->listen_after_bind();
}

void BoardHttpServer::Stop() {
    _server->stop();
}

}  // namespace BoardServer
