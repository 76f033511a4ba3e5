/*
 * Checks from a background thread whether a usable network interface is up and whether one
 * configured host accepts a TCP connection. Loop runs each check without holding the mutex and
 * publishes both answers through atomics, so the getters never block on it. Starting, stopping and
 * destruction only change flags under the mutex; a start or the destructor also wakes the thread.
 * The host is split once in the constructor, and a malformed one still leaves the interface check
 * working.
 */
#include "services/SocketNetworkMonitor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/DeploymentSettings.h"
#include "core/Log.h"

namespace eng {
namespace {

bool IsLoopbackName(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1";
}

bool ConnectOne(const addrinfo& address, int timeoutMs) {
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        return false;
    }
    // Non-blocking, because a blocking connect could hold the thread far longer than timeoutMs.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool connected = false;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        pollfd watch{fd, POLLOUT, 0};
        if (::poll(&watch, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            // The socket also turns ready when the connection was refused, so SO_ERROR has to be
            // zero before it counts as open.
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return connected;
}

}  // namespace

SocketNetworkMonitor::SocketNetworkMonitor(std::string host) {
    _hostValid = SplitHost(host, _host, _port);
    if (!host.empty() && !_hostValid) {
        Log::Warning("Network check host \"" + host + "\" is not name:port; never reachable");
    }
    _loopbackHost = _hostValid && IsLoopbackName(_host);
    // Started last: Loop reads the host fields without the mutex, so they must be final before the
    // thread exists.
    _thread = std::thread([this] { Loop(); });
}

std::unique_ptr<SocketNetworkMonitor> SocketNetworkMonitor::FromSettings() {
    return std::make_unique<SocketNetworkMonitor>(
        DeploymentSettings::Instance().GetString(HOST_SETTING));
}

SocketNetworkMonitor::~SocketNetworkMonitor() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    // A check already running is not cut short, so destruction can wait for its name lookup and
    // connection attempts.
    _thread.join();
}

bool SocketNetworkMonitor::SplitHost(const std::string& text, std::string& host,
                                     std::string& port) {
    if (text.empty()) {
        return false;
    }
    if (text.front() == '[') {
        const auto close = text.find(']');
        // In "[::1]:80" the bracket closes at index 4, giving host ::1 and port 80. The size test
        // rejects "[::1]" before index 5 is read.
        if (close == std::string::npos || close + 2 > text.size() || text[close + 1] != ':') {
            return false;
        }
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            return false;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // At most five digits keeps std::stoi from overflowing; the range test below then drops 0 and
    // values such as 70000.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int number = std::stoi(port);
    return number > 0 && number < 65536 && !host.empty();
}

void SocketNetworkMonitor::StartMonitoring() {
    {
        std::lock_guard lock(_mutex);
        _monitoring = true;
        // Whoever starts the monitor wants news: one check follows even if it is stopped at
        // once, as the game does after reading the last result.
        _checkAsked = true;
    }
    _wake.notify_all();
}

void SocketNetworkMonitor::StopMonitoring() {
    std::lock_guard lock(_mutex);
    _monitoring = false;
}

bool SocketNetworkMonitor::InterfaceUp(bool loopbackCounts) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) {
            continue;
        }
        const unsigned flags = entry->ifa_flags;
        const bool loopback = (flags & IFF_LOOPBACK) != 0;
        up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (!loopback || loopbackCounts);
    }
    ::freeifaddrs(list);
    return up;
}

bool SocketNetworkMonitor::CanConnect(const std::string& host, const std::string& port,
                                      int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        return false;
    }
    // The timeout applies to each resolved address: two silent ones at 1500 ms take about 3 s,
    // with the name lookup on top.
    bool connected = false;
    for (addrinfo* address = found; address != nullptr && !connected; address = address->ai_next) {
        connected = ConnectOne(*address, timeoutMs);
    }
    ::freeaddrinfo(found);
    return connected;
}

void SocketNetworkMonitor::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        _wake.wait(lock, [this] { return _stop || _monitoring || _checkAsked; });
        if (_stop) {
            break;
        }
        _checkAsked = false;
        // Unlocked during the check, so StartMonitoring and StopMonitoring do not stall on a slow
        // lookup or connection.
        lock.unlock();
        const bool internet = InterfaceUp(_loopbackHost);
        const bool reachable =
            internet && _hostValid && CanConnect(_host, _port, CONNECT_TIMEOUT_MS);
        _internet.store(internet);
        _reachable.store(reachable);
        lock.lock();
        // Only destruction or a newly asked check ends this pause early. After StopMonitoring it
        // runs out, and the wait above then sleeps until the next start.
        _wake.wait_for(lock, std::chrono::milliseconds(CHECK_PERIOD_MS),
                       [this] { return _stop || _checkAsked; });
    }
}

}  // namespace eng
