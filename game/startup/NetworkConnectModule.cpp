#include "startup/NetworkConnectModule.h"

#include "startup/CommonData.h"
#include "async/Async.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/SettingsStore.h"
#include "services/INetworkMonitor.h"
#include "services/Services.h"
#include "startup/AppCoreUI.h"

namespace {

constexpr int MS = 1000;

}  // namespace

void NetworkConnectModule::SetupNetworkConnectModule(AppCoreUI* appCoreUI,
                                                     const AppCoreConfig& config) {
    _appCoreUI = appCoreUI;
    _config = config;
}

bool NetworkConnectModule::GetRemoteConfigInternetGameValue() {
    eng::Log::Info("[RemoteConfig] GetRemoteConfigInternetGameValue!");
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    if (!CommonData::InternetGameValue) {
        store.SetInt(INTERNET_GAME_SETTING, 1);
    } else if (store.HasKey(INTERNET_GAME_SETTING)) {
        store.DeleteKey(INTERNET_GAME_SETTING);
    }
    return CommonData::InternetGameValue;
}

bool NetworkConnectModule::GetLocalInternetGameValue() {
    eng::Log::Info("[RemoteConfig] GetLocalInternetGameValue!");
    return !eng::SettingsStore::Instance().HasKey(INTERNET_GAME_SETTING) &&
           CommonData::InternetGameValue;
}

eng::Task<void> NetworkConnectModule::InitializeAsync() {
    // Only shared state in the wait: it may outlive the module. Every local comes before the
    // first suspension and there is no early co_return (the compiler mishandles locals after one).
    std::shared_ptr<bool> opened = _opened;
    const bool needInternet = CommonData::RemoteConfigSessionUpdate
                                  ? GetRemoteConfigInternetGameValue()
                                  : GetLocalInternetGameValue();
    eng::Log::Info(std::string("[RemoteConfig] needInternet: ") +
                   (needInternet ? "True" : "False"));
    if (needInternet) {
        Timer().Forget();
        eng::Services::NetworkMonitor().StartMonitoring();
        // The predicate holds only plain values: the local above keeps the flag alive.
        const bool* flag = opened.get();
        co_await eng::async::WaitUntil([flag] { return *flag; }, _lifetime.Token());
    }
}

void NetworkConnectModule::Check() {
    eng::INetworkMonitor& monitor = eng::Services::NetworkMonitor();
    const NetworkConnectStatus before = Status;
    if (monitor.IsInternetActive() && monitor.IsHostReachable()) {
        if (before != NetworkConnectStatus::Activated) {
            eng::Log::Info(*_opened ? "Internet connection is back" : "Internet connection is up");
        }
        Status = NetworkConnectStatus::Activated;
        *_opened = true;
        if (_appCoreUI != nullptr) {
            _appCoreUI->HideNoInternetUI();
        }
        monitor.StopMonitoring();
    } else {
        if (before == NetworkConnectStatus::Activated) {
            eng::Log::Warning("Internet connection lost");
        } else if (before == NetworkConnectStatus::Pending) {
            eng::Log::Warning("Internet connection is down");
        }
        Status = NetworkConnectStatus::Deactivated;
        if (_appCoreUI != nullptr) {
            _appCoreUI->ShowNoInternetUI();
        }
    }
}

eng::Task<void> NetworkConnectModule::Timer() {
    // The module cancels the token when it goes, so after a wait that was not cancelled `this`
    // is still there. Locals first and no early co_return: the compiler mishandles locals that
    // start after a suspension point in a loop.
    eng::CancellationToken lifetime = _lifetime.Token();
    int waitSeconds = _config.FirstCheckNetworkConnectDelay();
    eng::WaitResult waited = eng::WaitResult::Completed;
    while (!lifetime.IsCancellationRequested()) {
        waited = co_await eng::async::Delay(waitSeconds * MS, eng::TimeKind::Unscaled, lifetime);
        if (waited == eng::WaitResult::Completed && !lifetime.IsCancellationRequested()) {
            waitSeconds = CheckAndNextWait();
        }
    }
}

int NetworkConnectModule::CheckAndNextWait() {
    if (Status == NetworkConnectStatus::Activated) {
        eng::Services::NetworkMonitor().StartMonitoring();
    }
    Check();
    return Status == NetworkConnectStatus::Activated ? _config.CheckActiveNetworkIntevral()
                                                     : _config.CheckDeactiveNetworkIntevral();
}
