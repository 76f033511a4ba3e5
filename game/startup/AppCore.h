#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "async/Task.h"
#include "core/Component.h"

namespace eng {
class GameObject;
}
class AppCoreConfig;
class AppCoreUI;
class IInitializable;
class IInitializableAsync;

// The app core: runs the app-wide initializers once per process on a root object ("AppCore")
// that lives for the whole run and carries the bootstrap's views and, when created, the network
// gate.
class AppCore : public eng::Component {
  public:
    // Adds the network gate to the persistent root, hands it the views and the configuration, and
    // returns it; set by the layer that carries the gate.
    using NetworkGateFactory = std::function<IInitializableAsync*(
        eng::GameObject& root, const AppCoreConfig&, AppCoreUI*)>;

    static inline AppCore* Instance = nullptr;
    static inline NetworkGateFactory CreateNetworkConnectModule;

    // The first call of the process: makes the root, runs the synchronous initializers in order,
    // then awaits each asynchronous one in turn, then, when the configuration asks for it, the
    // network gate. Later calls complete at once. An initializer's exception ends the run and
    // reaches the awaiting caller. The initializers are kept for the rest of the process.
    static eng::Task<void> RunAsync(
        std::vector<std::shared_ptr<IInitializable>> initializers,
        std::vector<std::shared_ptr<IInitializableAsync>> initializersAsync,
        const AppCoreConfig& config, AppCoreUI* appCoreUI);
    // Creates the network gate on the root and awaits its start.
    static eng::Task<void> SetupNetworkConnectModule(eng::GameObject& appCoreRoot,
                                                     const AppCoreConfig& config,
                                                     AppCoreUI* appCoreUI);

    static bool IsRun() { return _isRun; }
    static IInitializableAsync* NetworkConnectModule() { return _networkConnectModule; }
    // Forgets the run, as a new process would (tests).
    static void ResetProcessState();

    void OnDestroy() override;

  private:
    static inline bool _isRun = false;
    static inline IInitializableAsync* _networkConnectModule = nullptr;
    static std::vector<std::shared_ptr<IInitializable>>& KeptInitializers();
    static std::vector<std::shared_ptr<IInitializableAsync>>& KeptAsyncInitializers();
};
