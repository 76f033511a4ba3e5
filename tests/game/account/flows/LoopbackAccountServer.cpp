/*
 * Provides two loopback servers for tests: one records each account request and gives scripted
 * answers, the other accepts connections and closes them without a reply. Both take a free port in
 * the constructor, serve on their own thread and join it in the destructor. In the first, a mutex
 * guards the script and the records, which the test and the server's threads share.
 */
#include "LoopbackAccountServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace VelmoraID::testing {

LoopbackAccountServer::LoopbackAccountServer() : _server(std::make_unique<httplib::Server>()) {
    _server->Post(R"(/api/v1/auth/.*)", [this](const httplib::Request& request,
                                               httplib::Response& response) {
        std::lock_guard lock(_mutex);
        _received.push_back({request.path, request.body, request.get_header_value("Content-Type")});
        Reply reply{200, R"({"data":{},"result":"ok","user":false})"};
        // The search does not stop at the first match, so the latest entry for a path wins: after
        // scripting 500 and then 200 for it, the answer is 200. An unscripted path keeps the
        // default success.
        for (const auto& [path, scripted] : _script) {
            if (path == request.path) {
                reply = scripted;
            }
        }
        response.status = reply.Status;
        response.set_content(reply.Body, "application/json");
    });
    // One request per connection, so stopping never waits for an idle keep-alive.
    _server->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so BaseUrl has its port as soon as the constructor
    // returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits at most 500 times 2 ms, about one second, for the listener to run.
    for (int i = 0; i < 500 && !_server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

LoopbackAccountServer::~LoopbackAccountServer() {
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::string LoopbackAccountServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void LoopbackAccountServer::Script(const std::string& path, Reply reply) {
    std::lock_guard lock(_mutex);
    _script.emplace_back(path, std::move(reply));
}

// Returns copies in order of arrival, so the caller can read them without the lock while more
// requests come in.
std::vector<LoopbackAccountServer::Received> LoopbackAccountServer::ReceivedAt(
    const std::string& path) const {
    std::lock_guard lock(_mutex);
    std::vector<Received> found;
    for (const auto& received : _received) {
        if (received.Path == path) {
            found.push_back(received);
        }
    }
    return found;
}

DroppingServer::DroppingServer() {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, which lets the system pick a free one; getsockname then reads
    // back which it was.
    socklen_t length = sizeof address;
    if (bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(_listener, 8) == 0 &&
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        _port = ntohs(address.sin_port);
    }
    _thread = std::thread([this] { Serve(); });
}

DroppingServer::~DroppingServer() {
    // The flag ends the loop, the join waits for it, and only then is the socket closed, so the
    // thread never polls a closed descriptor.
    _stop = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    close(_listener);
}

std::string DroppingServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void DroppingServer::Serve() {
    while (!_stop) {
        pollfd ready{_listener, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stop flag even when nobody connects.
        if (poll(&ready, 1, 20) <= 0) {
            continue;
        }
        int connection = accept(_listener, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        // Takes in up to 1024 bytes before closing, so the client sees the connection drop after
        // it has sent something, with no HTTP answer.
        char buffer[1024];
        (void)!read(connection, buffer, sizeof buffer);
        close(connection);
    }
}

}  // namespace VelmoraID::testing
