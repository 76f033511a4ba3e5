#pragma once

#include <cstddef>
#include <vector>

#include "core/Math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct OverlapHit2D {
    Collider2D* Collider = nullptr;
    Rigidbody2D* Rigidbody = nullptr;  // null for a collider without a Rigidbody2D
    GameObject* Object = nullptr;
    // From the query centre to the centre of the collider's bounds, in units.
    float Distance = 0.0f;
};

// Queries on the current PhysicsWorld. They see the transforms as the game left them (a moved
// object is found where it now is) and only colliders that take part in the simulation.
class Physics2D {
  public:
    // Every collider whose shape overlaps the circle (exact shapes, not bounds), triggers
    // included, each once, nearest first.
    static std::vector<OverlapHit2D> OverlapCircleAll(Vector2 center, float radius);
    // The same into a buffer the caller keeps (cleared first); returns the number of hits.
    static std::size_t OverlapCircleAll(Vector2 center, float radius,
                                        std::vector<OverlapHit2D>& out);
    // A circle cast with zero travel: the same hits as OverlapCircleAll.
    static std::vector<OverlapHit2D> CircleCastAll(Vector2 center, float radius) {
        return OverlapCircleAll(center, radius);
    }
};

}  // namespace eng
