#pragma once

namespace eng {
class GameObject;
}

// The slime template ("Slime"): a circle body (static until dropped) and the slime on the root;
// the jelly behind, three slots in its lower half (filled left, right, bottom) and the see-through
// film with the face in front, so swallowed spheres show inside it.
class SlimePrefab {
  public:
    static constexpr const char* NAME = "Slime";
    static constexpr float RADIUS = 0.72f;
    // Local scale of a swallowed sphere: a radius of about 0.2 units, the size of a slot.
    static constexpr float RANGE = 0.46f;
    static constexpr float MASS = 1.2f;

    static eng::GameObject* Build(eng::GameObject* parent);
};
