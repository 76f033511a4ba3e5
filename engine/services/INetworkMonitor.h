#pragma once

namespace eng {

// Watches the device's connection while started: whether a network interface is up and whether
// the configured host answers. Both flags are the outcome of the last finished check; they are
// read on the main thread and never wait.
class INetworkMonitor {
  public:
    virtual ~INetworkMonitor() = default;
    virtual void StartMonitoring() = 0;
    virtual void StopMonitoring() = 0;
    virtual bool IsInternetActive() const = 0;
    virtual bool IsHostReachable() const = 0;
};

}  // namespace eng
