#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GameScenes.h"
#include "boot/TimeManager.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "platform/Application.h"
#include "platform/FakeShareSheet.h"
#include "platform/UrlOpener.h"
#include "runtime/EngineRuntime.h"
#include "services/Services.h"
#include "shell/panels/BasePanel.h"
#include "startup/AppBootstrap.h"
#include "startup/AppCore.h"
#include "support/ReturningPlayer.h"

namespace eng::testing {

// The whole game in this process on the virtual clock, as a returning player starts it: the
// runtime over a data directory, the share sheet and the store links faked, the game's scenes
// registered and the bootstrap scene loaded. Mixed into the fixtures that drive the real scenes.
class GameProcess {
  public:
    struct Options {
        unsigned Seed = 7;
        // Draws offscreen (screenshots, measuring text); otherwise nothing is drawn at all.
        bool Draws = false;
        // See PrepareReturningPlayer.
        bool ToursTaken = false;
        // Runs after the player is prepared and the scenes registered, before the bootstrap.
        std::function<void()> BeforeBootstrap;
    };

    virtual ~GameProcess() = default;

    void StartGame(const std::string& dataDir, const Options& options) {
        AppCore::ResetProcessState();
        eng::RuntimeOptions runtimeOptions;
        runtimeOptions.Headless = options.Draws;
        runtimeOptions.NoDisplay = !options.Draws;
        runtimeOptions.VirtualTime = true;
        runtimeOptions.Seed = options.Seed;
        runtimeOptions.DataDir = dataDir;
        runtimeOptions.LogToStderr = false;
        runtime = std::make_unique<eng::EngineRuntime>(runtimeOptions);
        eng::IShareSheet::SetCurrent(&sheet);
        eng::UrlOpener::SetLauncher([](const std::string&) { return true; });
        PrepareReturningPlayer(options.ToursTaken);
        GameScenes::Register(runtime->GetWorld());
        if (options.BeforeBootstrap) {
            options.BeforeBootstrap();
        }
        runtime->GetWorld().LoadSceneImmediate(GameScenes::BOOTSTRAP);
    }

    // The player quits: the runtime goes (every store writes what it holds) and so does every
    // process-wide state the game left, for the next start.
    void StopGame() {
        runtime.reset();
        eng::IShareSheet::SetCurrent(nullptr);
        eng::UrlOpener::SetLauncher({});
        eng::Services::Reset();
        eng::Application::Reset();
        AppCore::ResetProcessState();
        AppBootstrap::OnAppLoaded.Clear();
        TimeManager::Instance = nullptr;
    }

    eng::World& World() { return runtime->GetWorld(); }

    // Frames until the condition holds; false when `seconds` of game time passed first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            runtime->Frame();
        }
        return done();
    }

    void RunSeconds(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            runtime->Frame();
        }
    }

    BasePanel* Panel(const std::string& path) {
        eng::GameObject* object = World().Find(path);
        return object != nullptr ? object->GetComponent<BasePanel>() : nullptr;
    }

    bool IsOpen(const std::string& path) {
        BasePanel* panel = Panel(path);
        return panel != nullptr && panel->IsOpen;
    }

    eng::FakeShareSheet sheet;
    std::unique_ptr<eng::EngineRuntime> runtime;
};

}  // namespace eng::testing
