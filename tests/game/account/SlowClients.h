#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace VelmoraID::testing {

// Clients on loopback that trickle a request head and never finish it: the request line, then
// one header line every `interval`. When the service closes one, another connects in its place,
// so `count` trickle for as long as this lives. One thread drives them all.
class SlowClients {
  public:
    SlowClients(int port, int count, std::chrono::milliseconds interval)
        : _port(port), _interval(interval), _sockets(static_cast<std::size_t>(count), -1) {
        _thread = std::thread([this] { Drive(); });
    }
    ~SlowClients() {
        _stop = true;
        _thread.join();
        for (int fd : _sockets) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    // Connections opened so far, and how many of them the service answered 408 and closed.
    int Opened() const { return _opened; }
    int TimedOut() const { return _timedOut; }
    // Whether every client has a connection open at the moment.
    bool AllConnected() const { return _connected == static_cast<int>(_sockets.size()); }

  private:
    int Open() {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                       errno != EINPROGRESS)) {
            if (fd >= 0) {
                close(fd);
            }
            return -1;
        }
        ++_opened;
        return fd;
    }

    static bool Send(int fd, const std::string& text) {
        return send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
               static_cast<ssize_t>(text.size());
    }

    // Closed by the service (with or without its 408)? Then the socket is given up.
    bool StillOpen(int fd) {
        char reply[64];
        const ssize_t got = recv(fd, reply, sizeof reply - 1, MSG_DONTWAIT);
        if (got > 0) {
            reply[got] = '\0';
            _timedOut += std::strncmp(reply, "HTTP/1.1 408", 12) == 0;
            return false;
        }
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

    void Drive() {
        // Each tick serves a tenth of the clients, so the lines come evenly, not in bursts.
        constexpr int SLICES = 10;
        const auto tick = _interval / SLICES;
        std::vector<int> linesSent(_sockets.size(), -1);
        for (int round = 0; !_stop; ++round) {
            int connected = 0;
            for (std::size_t i = 0; i < _sockets.size(); ++i) {
                int& fd = _sockets[i];
                if (fd >= 0 && !StillOpen(fd)) {
                    close(fd);
                    fd = -1;
                }
                if (fd < 0) {
                    fd = Open();
                    linesSent[i] = -1;
                }
                if (fd < 0 || static_cast<int>(i % SLICES) != round % SLICES) {
                    connected += fd >= 0 && linesSent[i] >= 0;
                    continue;
                }
                const std::string line =
                    linesSent[i] < 0
                        ? "POST /api/v1/auth/ping-start HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        : "X-Slow-" + std::to_string(linesSent[i]) + ": 1\r\n";
                // Not connected yet: the next round tries again.
                if (Send(fd, line)) {
                    ++linesSent[i];
                }
                connected += linesSent[i] >= 0;
            }
            _connected = connected;
            std::this_thread::sleep_for(tick);
        }
    }

    const int _port;
    const std::chrono::milliseconds _interval;
    std::vector<int> _sockets;
    std::atomic<bool> _stop{false};
    std::atomic<int> _opened{0};
    std::atomic<int> _timedOut{0};
    std::atomic<int> _connected{0};
    std::thread _thread;
};

}  // namespace VelmoraID::testing
