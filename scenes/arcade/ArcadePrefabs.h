#pragma once

#include <string>
#include <vector>

namespace eng {
class GameObject;
}
class Boss;

// The arcade's world prefabs: the block with its cracks and hit-point label, the window cell
// with the chest behind glass, and the three bosses.
class ArcadePrefabs {
  public:
    static constexpr const char* BLOCK = "ArcadeBlock";
    static constexpr const char* WINDOW = "ArcadeWindow";

    // Registers the block and window prefabs (again is harmless).
    static void Register();
    static eng::GameObject* BuildBlock(eng::GameObject* parent);
    static eng::GameObject* BuildWindow(eng::GameObject* parent);
    // Boss `id` (0 to ArcadeAssets::BOSS_COUNT - 1), inactive, standing at the local origin.
    static Boss* BuildBoss(int id, eng::GameObject* parent);
};
