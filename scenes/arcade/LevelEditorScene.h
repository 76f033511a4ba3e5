#pragma once

namespace eng {
class World;
}

// The designer's authoring scene (`mergeglass levels edit`): a grid of toggles to draw a pattern
// and save it, the list of drawn patterns with delete buttons, and seed trial and saving. Writes
// "/patterns.json" and "/seeds.json" in the persistent data folder.
class LevelEditorScene {
  public:
    static constexpr const char* NAME = "LevelEditor";

    static void Register(eng::World& world);
    static void Build();
};
