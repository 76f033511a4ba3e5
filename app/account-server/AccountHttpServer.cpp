#include "AccountHttpServer.h"

#include <httplib.h>

#include <array>
#include <string_view>

#include "AccountService.h"
#include "account/net/WebApiConfig.h"

namespace AccountServer {
namespace {

using VelmoraID::WebApiConfig;

constexpr std::size_t MAX_BODY = 64 * 1024;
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
    if (port == 0) {
        return _server->bind_to_any_port(host);
    }
    return _server->bind_to_port(host, port) ? port : -1;
}

bool AccountHttpServer::Serve() {
    return _server->listen_after_bind();
}

void AccountHttpServer::Stop() {
    _server->stop();
}

}  // namespace AccountServer
