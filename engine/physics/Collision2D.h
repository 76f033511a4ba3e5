#pragma once

#include <array>

#include "core/Math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a collision message tells the receiver. Pointers are valid for the duration of the handler
// only: keep a Ref if anything must outlive it.
struct Collision2D {
    Collider2D* ThisCollider = nullptr;     // the receiver's own collider
    Collider2D* OtherCollider = nullptr;    // the collider touched
    Rigidbody2D* OtherRigidbody = nullptr;  // its body; null for a collider without a Rigidbody2D
    GameObject* OtherObject = nullptr;      // its object (may be inactive by now)
    // World contact points; none on exit, nor on a stay when no receiver on either side reads
    // them (Component::READS_CONTACT_POINTS).
    int PointCount = 0;
    std::array<Vector2, 2> Points{};
    // Unit normal pointing from the other collider toward the receiver; zero when there are no
    // points.
    Vector2 Normal{};
    // The other body's linear velocity minus the receiver's (units per second), taken when the
    // contact began for enter, after the step for stay, when it ended for exit.
    Vector2 RelativeVelocity{};
};

}  // namespace eng
