#pragma once

#include "services/INetworkMonitor.h"

namespace eng {

// A network monitor for tests: the two flags are whatever the test sets.
class FakeNetworkMonitor : public INetworkMonitor {
  public:
    bool InternetActive = false;
    bool HostReachable = false;
    bool Monitoring = false;
    int Starts = 0;
    int Stops = 0;

    void SetOnline(bool online) {
        InternetActive = online;
        HostReachable = online;
    }
    void StartMonitoring() override {
        Monitoring = true;
        ++Starts;
    }
    void StopMonitoring() override {
        Monitoring = false;
        ++Stops;
    }
    bool IsInternetActive() const override { return InternetActive; }
    bool IsHostReachable() const override { return HostReachable; }
};

}  // namespace eng
