#pragma once

#include <functional>
#include <memory>

#include "startup/InitStatus.h"
#include "async/Task.h"
#include "startup/IInitializableAsync.h"

namespace eng {
class IRemoteConfig;
}

// The bootstrap's remote configuration: sets the defaults of CommonData, fetches (6-hour cache),
// activates, and publishes the two values in CommonData. Its start settles within about five
// seconds of scaled time whatever the service does; a later answer is still applied.
class RemoteConfigService : public IInitializableAsync,
                            public std::enable_shared_from_this<RemoteConfigService> {
  public:
    static constexpr int SETTLE_TIMEOUT_SECONDS = 5;
    static constexpr double CACHE_EXPIRATION_SECONDS = 6.0 * 60.0 * 60.0;

    eng::Task<void> InitializeAsync() override;
    void SetRemoteConfigDefaults();
    void FetchRemoteConfig(std::function<void()> callback);
    void ActivateRetrievedRemoteConfigValues(std::function<void()> callback);
    void InitializeCommonDataAndStartGame();

    InitStatus ServiceStatus() const { return _serviceStatus; }
    InitStatus RemoteConfigStatus() const { return _remoteConfig; }

  private:
    bool Settled() const;

    // Set once the service's dependencies are known to be there.
    eng::IRemoteConfig* _app = nullptr;
    InitStatus _serviceStatus = InitStatus::Wait;
    InitStatus _remoteConfig = InitStatus::Wait;
};
