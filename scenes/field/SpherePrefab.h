#pragma once

namespace eng {
class GameObject;
}

// The sphere template ("Sphere"): a static circle body of FieldLayout::SPHERE_RADIUS and the sphere
// view on the root; under "Faces", drawn to the collider's size, the face animator and the three
// face layers.
class SpherePrefab {
  public:
    static constexpr const char* NAME = "Sphere";
    static constexpr const char* TAG = "Sphere";

    static eng::GameObject* Build(eng::GameObject* parent);
};
