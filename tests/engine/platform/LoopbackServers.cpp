/*
 * Provides the servers that the HTTP client tests talk to: one with real HTTP routes, one that
 * answers with fixed bytes, and a helper that finds a port with no listener. Each server runs on
 * its own thread and is ready to take connections on a port chosen by the system before its
 * constructor returns. Destructors tell the thread to finish and then join it. What the route
 * handlers share with the test thread, the last echo and the release flag, is guarded by one
 * mutex.
 */
#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace eng::testing {
namespace {

// 2 shifted left by 20 is 2,097,152 bytes, or 2 MiB.
constexpr std::size_t BIG_BYTES = std::size_t{2} << 20;

int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

namespace {
constexpr char REPLY_BYTES[] = "reply\0bytes\r\n\xff\xfe end";
}  // namespace

// The bytes include a zero, so the length comes from the array, less its terminator.
const std::string LoopbackHttpServer::REPLY_BODY(REPLY_BYTES, sizeof REPLY_BYTES - 1);

LoopbackHttpServer::LoopbackHttpServer() : _server(std::make_unique<httplib::Server>()) {
    // An idle kept-alive connection occupies a worker for up to this many seconds, which would
    // delay stopping the server.
    _server->set_keep_alive_timeout(1);
    _server->Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _last.Body = request.body;
            _last.ContentType = request.get_header_value("Content-Type");
            _last.CustomHeader = request.get_header_value("X-Test");
            ++_last.Count;
        }
        response.set_content(REPLY_BODY, "text/plain");
    });
    _server->Post(R"(/status/(\d+))",
                  [](const httplib::Request& request, httplib::Response& response) {
                      const int status = std::stoi(request.matches[1]);
                      response.status = status;
                      response.set_content("status " + std::to_string(status), "text/plain");
                  });
    _server->Post("/redirect", [](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", "file:///etc/passwd");
    });
    _server->Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(_mutex);
        // The wait gives up the mutex while it sleeps, so /echo and ReleaseSlow can still take it.
        // Once the flag is set it stays set, and later requests pass straight through.
        _released.wait_for(lock, std::chrono::seconds(5), [this] { return _isReleased; });
        response.set_content("late", "text/plain");
    });
    _server->Post("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(BIG_BYTES, 'x'), "text/plain");
    });
    _server->Post("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain",
                                              [](size_t offset, httplib::DataSink& sink) {
                                                  const std::string chunk(64 * 1024, 'y');
                                                  // The provider is called again and again with the
                                                  // number of bytes sent so far. With 64 KiB a call,
                                                  // 32 calls reach 2 MiB, and the next one ends the
                                                  // reply.
                                                  if (offset >= BIG_BYTES) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
    });
    // Binding happens before the thread starts, so the port is known and Url works as soon as the
    // constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() is ignored until the accept loop runs; a short test could otherwise never end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Must come before stopping: a /slow handler still waiting would otherwise keep its worker,
    // and so the join, busy until its 5 s run out.
    ReleaseSlow();
    _server->stop();
    _thread.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::ReleaseSlow() {
    {
        // Setting the flag under the mutex prevents a lost wake-up, where a handler has just seen
        // false but is not yet asleep when the notification comes.
        std::lock_guard<std::mutex> lock(_mutex);
        _isReleased = true;
    }
    _released.notify_all();
}

LoopbackHttpServer::Received LoopbackHttpServer::LastEcho() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _last;
}

RawReplyServer::RawReplyServer(std::string reply) : _reply(std::move(reply)) {
    _listener = ListenOnLoopback(_port);
    _thread = std::thread([this] { Serve(); });
}

RawReplyServer::~RawReplyServer() {
    // Serve looks at this flag at least every 20 ms or so while waiting. The listener is closed
    // only after the join, so the thread never polls a closed descriptor.
    _stop = true;
    _thread.join();
    ::close(_listener);
}

std::string RawReplyServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void RawReplyServer::Serve() {
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        // Read the request head (and whatever body came with it), then answer and hang up.
        std::string head;
        char buffer[4096];
        // The text is gathered across reads, so a blank line split between two of them is still
        // found. A client that closes early ends the loop through the break.
        while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // An empty reply writes nothing, so the client sees its connection closed without a single
        // byte.
        if (!_reply.empty()) {
            (void)!::write(client, _reply.data(), _reply.size());
        }
        ::close(client);
    }
}

// Listening first makes the system hand out a port that was free; closing the socket then leaves
// nothing there to accept a connection.
int ClosedPort() {
    int port = 0;
    const int fd = ListenOnLoopback(port);
    ::close(fd);
    return port;
}

}  // namespace eng::testing
