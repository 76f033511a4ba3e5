#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "async/Task.h"
#include "core/Component.h"
#include "core/Event.h"
#include "startup/AppCoreConfig.h"

class AppCoreUI;
class IInitializable;
class IInitializableAsync;

// The bootstrap scene's component: shows the loading view, runs the app core, announces that the
// app is loaded and replaces the bootstrap scene with the configured next scene.
class AppBootstrap : public eng::Component {
  public:
    using InitializerFactory = std::function<std::shared_ptr<IInitializableAsync>()>;

    // Fired once when the app core is ready, then emptied: subscribe before the bootstrap
    // finishes; a later subscriber is called only by a later bootstrap run.
    static inline eng::Event<> OnAppLoaded;
    // Makes the remote-configuration service appended when the bootstrap is created; set by the
    // layer that carries it. Unset: an initializer that settles at once.
    static inline InitializerFactory CreateRemoteConfigService;

    std::vector<std::shared_ptr<IInitializable>> _initializers;
    std::vector<std::shared_ptr<IInitializableAsync>> _initializersAsync;
    AppCoreConfig _appCoreConfig;
    AppCoreUI* _appCoreUI = nullptr;

    // Created: shows the loading view and appends the remote-configuration service.
    void Awake() override;
    // First frame: starts the run (app core, OnAppLoaded, next scene, loading view hidden).
    void Start() override;

  private:
    eng::Task<void> RunAsync();
};
