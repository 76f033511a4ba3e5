#include "ConnectionLoop.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "LogText.h"

namespace AccountServer {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How often deadlines are looked at: a deadline is kept to within this.
constexpr std::chrono::milliseconds SWEEP{100};
// After a refusal the client's unread bytes are read and dropped for this long, so closing does
// not reset the connection before the client has read why.
constexpr std::chrono::milliseconds DRAIN{1000};
constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr int EVENTS_AT_ONCE = 256;
constexpr std::uint32_t READABLE = EPOLLIN | EPOLLRDHUP;
constexpr std::uint32_t WRITABLE = EPOLLOUT;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

enum class Phase {
    Idle,      // between requests: nothing of the next one yet
    Reading,   // part of a request is in
    Busy,      // a worker has the request
    Writing,   // the reply is going out
    Draining,  // refused and half closed: dropping what the client still sends
};

std::string RefusalBytes(int status, std::string_view reason, std::string_view message) {
    const std::string body = std::string(R"({"message":")") + std::string(message) + "\"}";
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nConnection: close\r\nContent-Type: application/json; charset=utf-8"
           "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

struct ConnectionLoop::Connection {
    Connection(int fd, const Limits& limits) : Fd(fd), Framer(limits.MaxHead, limits.MaxBody) {}

    int Fd;
    Phase State = Phase::Idle;
    std::string In;
    std::string Out;
    std::size_t Sent = 0;
    RequestFramer Framer;
    TimePoint Deadline;
    std::size_t Served = 0;
    std::uint32_t Events = 0;
    bool CloseAfterWrite = false;
    bool PeerDone = false;  // the client sent its last byte
    bool ContinueSent = false;
};

ConnectionLoop::ConnectionLoop(Limits limits, Handler handler)
    : _limits(limits),
      _handler(std::move(handler)),
      _epoll(epoll_create1(EPOLL_CLOEXEC)),
      _wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      _workers(limits.Workers) {}

ConnectionLoop::~ConnectionLoop() {
    _workers.Shutdown();
    for (auto& [fd, connection] : _connections) {
        close(fd);
    }
    for (int fd : {_listen, _wake, _epoll}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void ConnectionLoop::Stop() {
    _stopAsked = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(_wake, &one, sizeof one);
}

bool ConnectionLoop::Run(int listenSocket) {
    _listen = listenSocket;
    if (_epoll < 0 || _wake < 0 || _listen < 0 ||
        fcntl(_listen, F_SETFL, fcntl(_listen, F_GETFL) | O_NONBLOCK) != 0) {
        return false;
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = _wake;
    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &wake) != 0) {
        return false;
    }
    WatchListener(true);
    std::array<epoll_event, EVENTS_AT_ONCE> events{};
    TimePoint nextSweep = SteadyClock::now() + SWEEP;
    bool ok = true;
    while (!_stopAsked) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - SteadyClock::now());
        const int count = epoll_wait(_epoll, events.data(), EVENTS_AT_ONCE,
                                     static_cast<int>(std::max<long long>(0, wait.count())));
        if (count < 0 && errno != EINTR) {
            LogText::Error(std::string("The connection loop failed: ") + std::strerror(errno));
            ok = false;
            break;
        }
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == _listen) {
                Accept();
            } else if (fd == _wake) {
                std::uint64_t value = 0;
                [[maybe_unused]] ssize_t taken = read(_wake, &value, sizeof value);
                TakeDone();
            } else if (auto found = _connections.find(fd); found != _connections.end()) {
                OnEvent(*found->second);
            }
        }
        const TimePoint now = SteadyClock::now();
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + SWEEP;
        }
    }
    // Requests already handed in are answered; nothing new is taken.
    _stopping = true;
    WatchListener(false);
    _workers.Shutdown();
    TakeDone();
    std::vector<int> open;
    for (auto& [fd, connection] : _connections) {
        open.push_back(fd);
    }
    for (int fd : open) {
        Close(*_connections.at(fd));
    }
    return ok;
}

void ConnectionLoop::WatchListener(bool on) {
    if (on == _listening || _listen < 0) {
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = _listen;
    epoll_ctl(_epoll, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, _listen, &event);
    _listening = on;
}

void ConnectionLoop::Accept() {
    while (_connections.size() < _limits.MaxConnections) {
        const int fd = accept4(_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors, say: the next sweep listens again.
                LogText::Error(std::string("Cannot accept a connection: ") + std::strerror(errno));
                WatchListener(false);
            }
            return;
        }
        // Replies go out in one write, but a client's delayed ACK must not hold the next one.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>(fd, _limits);
        connection->Deadline = SteadyClock::now() + _limits.Idle;
        Connection& added = *connection;
        _connections.emplace(fd, std::move(connection));
        Watch(added, READABLE);
    }
    WatchListener(false);  // full: the sweep listens again once there is room
}

void ConnectionLoop::OnEvent(Connection& connection) {
    switch (connection.State) {
        case Phase::Writing:
            Flush(connection);
            break;
        case Phase::Draining:
            Drain(connection);
            break;
        case Phase::Idle:
        case Phase::Reading:
            Read(connection);
            break;
        case Phase::Busy:
            break;
    }
}

void ConnectionLoop::Read(Connection& connection) {
    char buffer[READ_CHUNK];
    while (true) {
        const ssize_t got = recv(connection.Fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            connection.In.append(buffer, static_cast<std::size_t>(got));
            // Stop taking bytes as soon as the request is whole (or refused): the rest stays
            // with the kernel, and a flood never grows the buffer beyond one request.
            if (connection.Framer.Feed(connection.In) != RequestFramer::Verdict::Incomplete) {
                break;
            }
            continue;
        }
        if (got == 0) {
            connection.PeerDone = true;
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        }
        Close(connection);
        return;
    }
    Advance(connection);
}

void ConnectionLoop::Advance(Connection& connection) {
    if (connection.In.empty()) {
        if (connection.PeerDone) {
            Close(connection);
        }
        return;
    }
    if (connection.State == Phase::Idle) {
        connection.State = Phase::Reading;
        connection.Deadline = SteadyClock::now() + _limits.Request;
    }
    switch (connection.Framer.Feed(connection.In)) {
        case RequestFramer::Verdict::Complete:
            Dispatch(connection);
            return;
        case RequestFramer::Verdict::HeadTooLarge:
            Refuse(connection, 431, "Request Header Fields Too Large",
                   "The request head is too large");
            return;
        case RequestFramer::Verdict::BodyTooLarge:
            Refuse(connection, 413, "Payload Too Large", "The request body is too large");
            return;
        case RequestFramer::Verdict::Malformed:
            Refuse(connection, 400, "Bad Request", "The request cannot be read");
            return;
        case RequestFramer::Verdict::Incomplete:
            break;
    }
    // Chunk lines around a small body can still be many bytes.
    if (connection.In.size() > _limits.MaxHead + 2 * _limits.MaxBody) {
        Refuse(connection, 413, "Payload Too Large", "The request body is too large");
        return;
    }
    if (connection.PeerDone) {
        Close(connection);  // it will never be whole
        return;
    }
    if (connection.Framer.WaitsForContinue() && !connection.ContinueSent) {
        connection.ContinueSent = true;
        // A few bytes into an empty send buffer; a client that cannot take them gets its 408.
        [[maybe_unused]] ssize_t sent =
            send(connection.Fd, CONTINUE.data(), CONTINUE.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

void ConnectionLoop::Dispatch(Connection& connection) {
    RequestFramer& framer = connection.Framer;
    std::string request = connection.In.substr(0, framer.Length());
    connection.In.erase(0, framer.Length());
    // The body is in: an "Expect: 100-continue" left in would send a second interim reply.
    if (framer.ExpectSize() > 0) {
        request.erase(framer.ExpectFrom(), framer.ExpectSize());
    }
    framer.Reset();
    connection.ContinueSent = false;
    ++connection.Served;
    const bool last =
        connection.Served >= _limits.RequestsPerConnection || connection.PeerDone || _stopping;
    connection.State = Phase::Busy;
    Watch(connection, 0);
    const int fd = connection.Fd;
    _workers.Run([this, fd, last, request = std::move(request)] {
        Answer answer;
        try {
            answer = _handler(request, last, fd);
        } catch (const std::exception& e) {
            LogText::Error(std::string("Request failure: ") + e.what());
            answer = {RefusalBytes(500, "Internal Server Error", "Internal error"), true};
        }
        {
            std::lock_guard lock(_doneMutex);
            _done.push_back({fd, std::move(answer)});
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(_wake, &one, sizeof one);
    });
}

void ConnectionLoop::TakeDone() {
    std::vector<Done> done;
    {
        std::lock_guard lock(_doneMutex);
        done.swap(_done);
    }
    for (Done& item : done) {
        // A connection stays open while a worker has its request.
        Connection& connection = *_connections.at(item.Fd);
        StartWriting(connection, std::move(item.Reply.Bytes), item.Reply.Close || _stopping);
    }
}

void ConnectionLoop::Refuse(Connection& connection, int status, std::string_view reason,
                            std::string_view message) {
    LogText::Info("Refused a connection's request: " + std::to_string(status) + " " +
                  std::string(reason));
    StartWriting(connection, RefusalBytes(status, reason, message), true);
}

void ConnectionLoop::StartWriting(Connection& connection, std::string bytes, bool close) {
    connection.State = Phase::Writing;
    connection.Out = std::move(bytes);
    connection.Sent = 0;
    connection.CloseAfterWrite = close;
    connection.Deadline = SteadyClock::now() + _limits.Reply;
    Flush(connection);
}

void ConnectionLoop::Flush(Connection& connection) {
    while (connection.Sent < connection.Out.size()) {
        const ssize_t sent =
            send(connection.Fd, connection.Out.data() + connection.Sent,
                 connection.Out.size() - connection.Sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            connection.Sent += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !_stopping) {
            Watch(connection, WRITABLE);
            return;
        }
        Close(connection);
        return;
    }
    connection.Out.clear();
    if (connection.CloseAfterWrite || _stopping) {
        if (connection.PeerDone || _stopping) {
            Close(connection);
            return;
        }
        shutdown(connection.Fd, SHUT_WR);
        connection.State = Phase::Draining;
        connection.Deadline = SteadyClock::now() + DRAIN;
        connection.In.clear();
        Watch(connection, READABLE);
        return;
    }
    connection.State = Phase::Idle;
    connection.Deadline = SteadyClock::now() + _limits.Idle;
    Watch(connection, READABLE);
    Advance(connection);  // a request sent behind the last one may be whole already
}

void ConnectionLoop::Drain(Connection& connection) {
    char buffer[READ_CHUNK];
    while (true) {
        const ssize_t got = recv(connection.Fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        Close(connection);
        return;
    }
}

void ConnectionLoop::Close(Connection& connection) {
    const int fd = connection.Fd;
    Watch(connection, 0);
    close(fd);
    _connections.erase(fd);
}

void ConnectionLoop::Watch(Connection& connection, std::uint32_t events) {
    if (events == connection.Events) {
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.Fd;
    const int operation = events == 0              ? EPOLL_CTL_DEL
                          : connection.Events == 0 ? EPOLL_CTL_ADD
                                                   : EPOLL_CTL_MOD;
    epoll_ctl(_epoll, operation, connection.Fd, &event);
    connection.Events = events;
}

void ConnectionLoop::Sweep(TimePoint now) {
    std::vector<int> expired;
    for (auto& [fd, connection] : _connections) {
        if (connection->State != Phase::Busy && now >= connection->Deadline) {
            expired.push_back(fd);
        }
    }
    for (int fd : expired) {
        Connection& connection = *_connections.at(fd);
        if (connection.State == Phase::Reading) {
            Refuse(connection, 408, "Request Timeout", "The request took too long to arrive");
        } else {
            Close(connection);
        }
    }
    if (_connections.size() < _limits.MaxConnections) {
        WatchListener(true);
    }
}

}  // namespace AccountServer
