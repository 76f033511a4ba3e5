#pragma once

namespace eng {
class GameObject;
}

// The explosion template ("ExplodeEx"): the extension on the root and, inactive under it, the
// burning effect (rising flames and a warm halo) that goes onto the carrying sphere. Its balance
// values are the game's: a minute between two, blast radius and effect scale 1.25, push 8.
class ExplodePrefab {
  public:
    static constexpr const char* NAME = "ExplodeEx";
    static constexpr int SECONDS_DELAY = 60;
    static constexpr float SCALE_COEF = 1.25f;
    static constexpr float EXPLODE_VELOCITY = 8.0f;

    static eng::GameObject* Build(eng::GameObject* parent);
};
