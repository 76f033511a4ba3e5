#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "services/SocketNetworkMonitor.h"

namespace eng {
namespace {

// A loopback listener on a port of its own; closing it makes the port refuse connections.
class Listener {
  public:
    Listener() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_fd, 8);
    }
    ~Listener() { Close(); }
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }

  private:
    int _fd = -1;
    int _port = 0;
};

// The monitor answers on its own thread: polls (real time, bounded) until `holds`.
bool Eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return holds();
}

// The game starts the monitor, reads the last result and stops it again at once while the
// connection is up; a host that went away must still show up as unreachable by the next look.
TEST(SocketNetworkMonitorTest, AStartStoppedAtOnceStillBringsANewCheck) {
    Listener host;
    SocketNetworkMonitor monitor(host.Host());
    monitor.StartMonitoring();
    ASSERT_TRUE(Eventually([&] { return monitor.IsHostReachable(); }));
    monitor.StopMonitoring();
    // Let the monitor settle into its stopped wait before the host goes.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(SocketNetworkMonitor::CHECK_PERIOD_MS + 200));
    host.Close();
    EXPECT_TRUE(monitor.IsHostReachable());  // nothing checked while stopped

    monitor.StartMonitoring();
    monitor.StopMonitoring();
    EXPECT_TRUE(Eventually([&] { return !monitor.IsHostReachable(); }));
    EXPECT_TRUE(monitor.IsInternetActive());  // the loopback interface is still up
}

TEST(SocketNetworkMonitorTest, HostsThatAreNotNamePortAreNeverReachable) {
    const struct {
        const char* Text;
        bool Valid;
    } cases[] = {{"example.org:443", true},
                 {"[::1]:80", true},
                 {"example.org", false},
                 {":80", false},
                 {"host:0", false},
                 {"host:99999", false},
                 {"host:8x", false},
                 {"[::1]80", false},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string host;
        std::string port;
        EXPECT_EQ(SocketNetworkMonitor::SplitHost(c.Text, host, port), c.Valid);
    }
}

}  // namespace
}  // namespace eng
