#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/INetworkMonitor.h"

namespace eng {

// The embedded network monitor: while started, a thread of its own checks about once a second
// that an interface that can carry the host's traffic is up (getifaddrs; the loopback interface
// counts for a loopback host) and that a TCP connection to the host opens within a short time.
// The frame never waits for it. Each start brings a new check soon after, even when the monitor is
// stopped again at once. No host configured: the host is never reachable.
class SocketNetworkMonitor : public INetworkMonitor {
  public:
    static constexpr const char* HOST_SETTING = "network.check_host";
    static constexpr int CONNECT_TIMEOUT_MS = 1500;
    static constexpr int CHECK_PERIOD_MS = 1000;

    // `host` is "name:port" ("[v6]:port" for a numeric IPv6 address).
    explicit SocketNetworkMonitor(std::string host);
    static std::unique_ptr<SocketNetworkMonitor> FromSettings();
    ~SocketNetworkMonitor() override;
    SocketNetworkMonitor(const SocketNetworkMonitor&) = delete;
    SocketNetworkMonitor& operator=(const SocketNetworkMonitor&) = delete;

    void StartMonitoring() override;
    void StopMonitoring() override;
    bool IsInternetActive() const override { return _internet.load(); }
    bool IsHostReachable() const override { return _reachable.load(); }

    // One check, on the calling thread (the monitor's thread, and tests).
    static bool InterfaceUp(bool loopbackCounts);
    static bool CanConnect(const std::string& host, const std::string& port, int timeoutMs);
    // Splits "name:port"; false when no port is given.
    static bool SplitHost(const std::string& text, std::string& host, std::string& port);

  private:
    void Loop();

    std::string _host;
    std::string _port;
    bool _hostValid = false;
    bool _loopbackHost = false;
    std::atomic<bool> _internet{false};
    std::atomic<bool> _reachable{false};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _monitoring = false;
    bool _checkAsked = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace eng
