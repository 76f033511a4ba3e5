#pragma once

class BaseGameConfig;

// The field's prefabs by name ("Sphere", "Effect0" to "Effect5") and the catalogue with its face
// sprites resolved from the sprite library.
class FieldPrefabs {
  public:
    static constexpr const char* SPHERE = "Sphere";

    // Registers every field prefab (again is harmless).
    static void Register();
    // The shared catalogue, its sprites looked up by name (again whenever some are still missing,
    // for a sprite library made later).
    static const BaseGameConfig& Catalogue();
    static void ResolveSprites(BaseGameConfig& config);
};
