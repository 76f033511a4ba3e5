/*
 * Runs the app-wide initializers on a root object that survives scene changes, guarded by a
 * process-wide flag. Synchronous initializers finish before the first asynchronous one starts, and
 * the optional network gate comes last. The instance, the gate pointer and the kept initializers
 * are static, so they are shared by the whole process and need an explicit reset between runs.
 */
#include "startup/AppCore.h"

#include "boot/TimeHold.h"

#include <utility>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "startup/AppCoreConfig.h"
#include "startup/AppCoreUI.h"
#include "startup/IInitializable.h"
#include "startup/IInitializableAsync.h"

std::vector<std::shared_ptr<IInitializable>>& AppCore::KeptInitializers() {
    static std::vector<std::shared_ptr<IInitializable>> kept;
    return kept;
}

std::vector<std::shared_ptr<IInitializableAsync>>& AppCore::KeptAsyncInitializers() {
    static std::vector<std::shared_ptr<IInitializableAsync>> kept;
    return kept;
}

eng::Task<void> AppCore::RunAsync(
    std::vector<std::shared_ptr<IInitializable>> initializers,
    std::vector<std::shared_ptr<IInitializableAsync>> initializersAsync,
    const AppCoreConfig& config, AppCoreUI* appCoreUI) {
    if (_isRun) {
        co_return;
    }
    // Set before the first await, so a second call made during the run returns at once without
    // waiting for it. An exception leaves it set, so a retry also does nothing.
    _isRun = true;
    // Copied: the caller's scene may be gone before the awaits below resume.
    AppCoreConfig ownConfig = config;
    eng::Ref<AppCoreUI> ui(appCoreUI);

    eng::GameObject* root = eng::GameObject::Create("AppCore");
    root->DontDestroyOnLoad();
    eng::Ref<eng::GameObject> rootRef(root);
    if (appCoreUI != nullptr) {
        // Under the persistent root the views survive the replacement of the bootstrap scene.
        appCoreUI->GetTransform().SetParent(&root->GetTransform());
    }
    Instance = root->AddComponent<AppCore>();

    // Services that go on working after start-up (a late remote value) live for the process.
    for (const auto& initializer : initializers) {
        // Kept before any is started, so one that throws stays alive too.
        KeptInitializers().push_back(initializer);
    }
    for (const auto& initializer : initializersAsync) {
        KeptAsyncInitializers().push_back(initializer);
    }

    for (const auto& initializer : initializers) {
        if (initializer) {
            initializer->Initialize();
        }
    }
    for (const auto& initializer : initializersAsync) {
        if (initializer) {
            // One at a time: a slow initializer delays all those after it.
            co_await initializer->InitializeAsync();
        }
    }
    // The root may have been destroyed during the awaits, hence the check before it is
    // dereferenced.
    if (ownConfig.NetworkConnectModuleEnabled() && rootRef) {
        co_await SetupNetworkConnectModule(*rootRef, ownConfig, ui.Get());
    }
}

eng::Task<void> AppCore::SetupNetworkConnectModule(eng::GameObject& appCoreRoot,
                                                   const AppCoreConfig& config,
                                                   AppCoreUI* appCoreUI) {
    if (!CreateNetworkConnectModule) {
        eng::Log::Warning(
            "The network gate is switched on but this build has none; starting without it");
        co_return;
    }
    _networkConnectModule = CreateNetworkConnectModule(appCoreRoot, config, appCoreUI);
    if (_networkConnectModule != nullptr) {
        co_await _networkConnectModule->InitializeAsync();
    }
}

void AppCore::ResetProcessState() {
    _isRun = false;
    Instance = nullptr;
    _networkConnectModule = nullptr;
    KeptInitializers().clear();
    KeptAsyncInitializers().clear();
    TimeHold::Reset();
}

void AppCore::OnDestroy() {
    // An older instance destroyed after a newer one took over must not clear the newer one's
    // pointers.
    if (Instance == this) {
        Instance = nullptr;
        _networkConnectModule = nullptr;
    }
}
