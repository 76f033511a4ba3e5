#pragma once

#include <memory>

#include "startup/NetworkConnectStatus.h"
#include "async/Cancellation.h"
#include "async/Task.h"
#include "core/Component.h"
#include "startup/AppCoreConfig.h"
#include "startup/IInitializableAsync.h"

class AppCoreUI;

// The network gate on the persistent start-up root: when the game needs the internet, start-up
// waits until the device is online, and for the rest of the run the connection is watched and
// the no-internet view shown while it is down. The watch counts real time.
class NetworkConnectModule : public eng::Component, public IInitializableAsync {
  public:
    static constexpr const char* INTERNET_GAME_SETTING = "internet_game";

    NetworkConnectStatus Status = NetworkConnectStatus::Pending;

    void SetupNetworkConnectModule(AppCoreUI* appCoreUI, const AppCoreConfig& config);
    // Returns at once when the internet is not needed, otherwise once a check found it up.
    eng::Task<void> InitializeAsync() override;
    // Applies the remote answer to the stored setting and returns it.
    static bool GetRemoteConfigInternetGameValue();
    // What an earlier run decided: needed unless it stored "not needed".
    static bool GetLocalInternetGameValue();
    // The endless connection watch.
    eng::Task<void> Timer();

    // The watch ends with the module.
    void OnDestroy() override { _lifetime.Cancel(); }

  private:
    void Check();
    // One check; the seconds until the next.
    int CheckAndNextWait();

    AppCoreUI* _appCoreUI = nullptr;
    AppCoreConfig _config;
    eng::CancellationTokenSource _lifetime;
    // Set by the first check that found the network up.
    std::shared_ptr<bool> _opened = std::make_shared<bool>(false);
};
