#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "RedisClient.h"

namespace BoardServer::testing {

// A throwaway redis-server on a free loopback port, with its files in a folder of the test's
// own: append-only, every write synced, no snapshots. Stopped (killed) when it goes out of scope.
class RedisTestServer {
  public:
    explicit RedisTestServer(std::string dir) : _dir(std::move(dir)), _port(FreePort()) {}
    ~RedisTestServer() { Kill(); }

    bool Start() {
        const std::string port = std::to_string(_port);
        _pid = ::fork();
        if (_pid == 0) {
            // A test that crashes takes its Redis with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
                     "--dir", _dir.c_str(), "--appendonly", "yes", "--appendfsync", "always",
                     "--save", "", "--daemonize", "no", "--logfile", "redis.log",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        RedisClient probe({"127.0.0.1", _port, std::chrono::milliseconds(200)});
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (probe.Command({"PING"}).Text == "PONG") {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // As a power cut: no chance to write anything more.
    void Kill() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    int Port() const { return _port; }
    RedisAddress Address() const { return {"127.0.0.1", _port, std::chrono::milliseconds(2000)}; }

    static int FreePort() {
        int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(sock);
        return ntohs(address.sin_port);
    }

  private:
    std::string _dir;
    int _port;
    pid_t _pid = -1;
};

}  // namespace BoardServer::testing
