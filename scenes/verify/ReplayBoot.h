#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "boosters/BoosterHolder.h"
#include "core/World.h"
#include "menus/MainMenu.h"
#include "merge/SessionsControl.h"
#include "persistence/PlayerRecord.h"
#include "runtime/EngineRuntime.h"
#include "shell/panels/UIStateMachine.h"

// What the verifier and the viewer share: a data directory of their own, and the scene brought
// up to the quiet menu a recorded game began from.
namespace replay_boot {

// Frames the scene may take to come up before the game can start.
inline constexpr int BOOT_FRAMES = 60 * 30;
// Frames after the sessions are up, for the rest of the boot to settle.
inline constexpr int SETTLE_FRAMES = 30;

// A directory of our own for the run's settings and log, removed after it.
class ScratchDir {
  public:
    ScratchDir() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::random_device device;
        for (int attempt = 0; attempt < 16 && Path.empty(); ++attempt) {
            const std::filesystem::path p =
                base / ("mergeglass-verify-" + std::to_string(device()) + std::to_string(attempt));
            if (std::filesystem::create_directory(p, ec)) {
                std::filesystem::permissions(p, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ec);
                Path = p.string();
            }
        }
    }
    ~ScratchDir() {
        if (!Path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string Path;
};

inline bool GameIsUp() {
    return SessionsControl::Current != nullptr &&
           SessionsControl::OnStartSession.HasSubscribers() && BoosterHolder::Current != nullptr &&
           PlayerRecord::Get() != nullptr;
}

// The menu has finished opening and no panel is on its way: a recorded game began from such a
// menu, so nothing the boot left running touches the replayed one.
inline bool MenuIsQuiet(const eng::World& world) {
    const eng::GameObject* menuObject = world.Find("Canvas/MainMenu");
    const MainMenu* menu = menuObject != nullptr ? menuObject->GetComponent<MainMenu>() : nullptr;
    const eng::GameObject* switcherObject = world.Find("UIStateMachine");
    const UIStateMachine* switcher =
        switcherObject != nullptr ? switcherObject->GetComponent<UIStateMachine>() : nullptr;
    return menu != nullptr && menu->IsOpen && !menu->IsOpening() &&
           (switcher == nullptr || !switcher->IsBusy());
}

// Runs the loaded scene's boot up to a quiet menu; false when the game never came up.
inline bool BootToQuietMenu(eng::EngineRuntime& runtime) {
    eng::World& world = runtime.GetWorld();
    int frames = 0;
    while (!GameIsUp() && frames < BOOT_FRAMES) {
        runtime.Frame();
        ++frames;
    }
    while (GameIsUp() && !MenuIsQuiet(world) && frames < BOOT_FRAMES) {
        runtime.Frame();
        ++frames;
    }
    for (int i = 0; i < SETTLE_FRAMES && GameIsUp(); ++i) {
        runtime.Frame();
    }
    return GameIsUp();
}

}  // namespace replay_boot
