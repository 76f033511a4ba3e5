#pragma once

namespace eng {
class World;
}

// The game's two scenes: the bootstrap scene, which the app loads first, and the game scene,
// which the bootstrap loads once the app core is ready (its name is AppCoreConfig's next scene).
class GameScenes {
  public:
    static constexpr const char* BOOTSTRAP = "Bootstrap";
    static constexpr const char* GAME = "Game";

    // Registers both scenes and what they need before the first load: the account module's
    // prefabs and, unless one is installed already, the game's localization tables. Then load
    // BOOTSTRAP.
    static void Register(eng::World& world);
};
