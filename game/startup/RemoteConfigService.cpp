/*
 * Runs a chain of callbacks that ends with remote values in CommonData, while a coroutine waits
 * for the outcome under a time limit. The chain goes from the dependency check through defaults,
 * fetch and activation to the publishing step, each link started by the one before it. Two
 * statuses record progress: one for the service itself, one for the fetched values. The callbacks
 * hold the service weakly, so a late answer does nothing once the service is gone.
 */
#include "startup/RemoteConfigService.h"

#include <string>

#include "startup/CommonData.h"
#include "async/Async.h"
#include "core/Log.h"
#include "core/Time.h"
#include "services/IRemoteConfig.h"
#include "services/Services.h"

// Both statuses must have left Wait; Fail counts as settled just like Ready. If the dependency
// check fails, no fetch follows, _remoteConfig stays at Wait and the wait in InitializeAsync ends
// by its time limit.
bool RemoteConfigService::Settled() const {
    return _serviceStatus != InitStatus::Wait && _remoteConfig != InitStatus::Wait;
}

eng::Task<void> RemoteConfigService::InitializeAsync() {
    std::weak_ptr<RemoteConfigService> weak = weak_from_this();
    eng::Services::RemoteConfig().CheckAndFixDependencies(
        [weak](eng::RemoteDependencyStatus status) {
            std::shared_ptr<RemoteConfigService> self = weak.lock();
            if (!self) {
                return;
            }
            if (status != eng::RemoteDependencyStatus::Available) {
                self->_serviceStatus = InitStatus::Fail;
                eng::Log::Error(std::string("Could not resolve all remote configuration "
                                            "dependencies: ") +
                                eng::RemoteDependencyStatusName(status));
                return;
            }
            // Must be set before SetRemoteConfigDefaults, which returns at once while _app is
            // null.
            self->_app = &eng::Services::RemoteConfig();
            self->SetRemoteConfigDefaults();
            self->_serviceStatus = InitStatus::Ready;
        });
    // Scaled frame time: the wait stands still while the app has no focus. The predicate holds
    // only plain values; the reference below keeps the service alive meanwhile.
    const double start = eng::Time::ScaledTime();
    std::shared_ptr<RemoteConfigService> keep = shared_from_this();
    const RemoteConfigService* self = keep.get();
    // Ends on whichever comes first: with a start at 2.0 s, the limit is reached at 7.0 s. Running
    // out of time cancels nothing, so the callbacks can still finish later.
    co_await eng::async::WaitUntil([self, start] {
        return self->Settled() || eng::Time::ScaledTime() - start >= SETTLE_TIMEOUT_SECONDS;
    });
}

void RemoteConfigService::SetRemoteConfigDefaults() {
    if (_app == nullptr) {
        return;
    }
    // The defaults are the values CommonData holds at this moment, so this has to run before
    // InitializeCommonDataAndStartGame overwrites them.
    eng::RemoteValues defaults;
    defaults[CommonData::InternetGameKey] = CommonData::InternetGameValue;
    defaults[CommonData::InterstitialIntervalKey] =
        static_cast<std::int64_t>(CommonData::InterstitialIntervalValue);
    std::weak_ptr<RemoteConfigService> weak = weak_from_this();
    _app->SetDefaults(std::move(defaults), [weak] {
        if (std::shared_ptr<RemoteConfigService> self = weak.lock()) {
            std::weak_ptr<RemoteConfigService> again = self;
            self->FetchRemoteConfig([again] {
                if (std::shared_ptr<RemoteConfigService> service = again.lock()) {
                    service->InitializeCommonDataAndStartGame();
                }
            });
        }
    });
}

void RemoteConfigService::FetchRemoteConfig(std::function<void()> callback) {
    if (_app == nullptr) {
        _remoteConfig = InitStatus::Fail;
        eng::Log::Error("The remote configuration is used before its start has completed");
        return;
    }
    eng::Log::Info("Fetching data...");
    std::weak_ptr<RemoteConfigService> weak = weak_from_this();
    // The lambda is mutable so that the stored callback can be moved on to the activation step; in
    // a const lambda the move would turn into a copy.
    _app->Fetch(CACHE_EXPIRATION_SECONDS, [weak, callback = std::move(callback)]() mutable {
        if (std::shared_ptr<RemoteConfigService> self = weak.lock()) {
            self->ActivateRetrievedRemoteConfigValues(std::move(callback));
        }
    });
}

void RemoteConfigService::ActivateRetrievedRemoteConfigValues(std::function<void()> callback) {
    // Without a successful fetch the callback is dropped, so CommonData keeps its present values
    // and RemoteConfigSessionUpdate is not set.
    if (_app == nullptr || _app->LastFetchStatus() != eng::RemoteFetchStatus::Success) {
        _remoteConfig = InitStatus::Fail;
        return;
    }
    std::weak_ptr<RemoteConfigService> weak = weak_from_this();
    const eng::DateTime fetchTime = _app->LastFetchTime();
    // The bool result is ignored: the values are published and the status becomes Ready whichever
    // way it comes out.
    _app->Activate([weak, fetchTime, callback = std::move(callback)](bool) {
        std::shared_ptr<RemoteConfigService> self = weak.lock();
        if (!self) {
            return;
        }
        eng::Log::Info("Remote data loaded and ready (last fetch time " + fetchTime.ToIsoString() +
                       ").");
        if (callback) {
            callback();
        }
        // Set after the callback, so whoever sees Ready also finds the new values in CommonData.
        self->_remoteConfig = InitStatus::Ready;
    });
}

void RemoteConfigService::InitializeCommonDataAndStartGame() {
    if (_app == nullptr) {
        return;
    }
    CommonData::InternetGameValue = _app->GetBoolean(CommonData::InternetGameKey);
    // Narrowed to 32 bits: a number outside that range keeps only its low bits, for example
    // 4294967297 becomes 1.
    CommonData::InterstitialIntervalValue = static_cast<int>(
        static_cast<std::int32_t>(_app->GetLong(CommonData::InterstitialIntervalKey)));
    CommonData::RemoteConfigSessionUpdate = true;
}
