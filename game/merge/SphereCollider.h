#pragma once

#include "physics/CircleCollider2D.h"

class SphereView;

// The circle of a sphere. It knows its sphere, so a contact finds the other sphere with one type
// check instead of a component search on every physics step.
class SphereCollider final : public eng::CircleCollider2D {
  public:
    using eng::CircleCollider2D::CircleCollider2D;

    // Set by the sphere when it wakes; null for a bare circle.
    SphereView* View = nullptr;

    // The sphere of any collider: null unless it is a sphere's circle.
    static SphereView* ViewOf(const eng::Collider2D* collider);
};
