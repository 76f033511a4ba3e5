/*
 * Drives start-up as one detached coroutine. Awake completes the asynchronous initializer list,
 * Start launches the run, and the run passes both lists to the app core before it announces
 * readiness and changes scene. The loading view is hidden last, so it covers the scene change.
 */
#include "startup/AppBootstrap.h"

#include <exception>
#include <string>

#include "async/Async.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/World.h"
#include "startup/AppCore.h"
#include "startup/AppCoreUI.h"
#include "startup/IInitializableAsync.h"
#include "startup/SettledInitializer.h"

void AppBootstrap::Awake() {
    if (_appCoreUI != nullptr) {
        _appCoreUI->ShowLoadingUI();
    }
    _initializersAsync.push_back(CreateRemoteConfigService
                                     ? CreateRemoteConfigService()
                                     : std::make_shared<SettledInitializer>());
}

void AppBootstrap::Start() {
    RunAsync().Forget();
}

eng::Task<void> AppBootstrap::RunAsync() {
    // The views outlive this component: the next scene replaces the bootstrap scene's objects.
    eng::Ref<AppCoreUI> ui(_appCoreUI);
    const std::string nextScene = _appCoreConfig.NextSceneName();
    try {
        co_await AppCore::RunAsync(_initializers, _initializersAsync, _appCoreConfig, _appCoreUI);
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("App core start failed: ") + error.what());
        // After a failure nothing is announced, no scene is loaded and the loading view stays up.
        co_return;
    } catch (...) {
        eng::Log::Error("App core start failed");
        co_return;
    }
    if (OnAppLoaded.HasSubscribers()) {
        OnAppLoaded.Raise();
    }
    OnAppLoaded.Clear();

    // Read before the load is requested: the wait below ends when the serial differs from this
    // value, so a later reading could already count the new scene.
    const std::uint64_t loadsBefore = eng::World::Current().LoadedSceneSerial();
    if (!eng::World::Current().LoadScene(nextScene)) {
        co_return;
    }
    co_await eng::async::WaitUntil([loadsBefore] {
        return eng::World::HasCurrent() && eng::World::Current().LoadedSceneSerial() != loadsBefore;
    });
    if (ui) {
        ui->HideLoadingUI();
    }
}
