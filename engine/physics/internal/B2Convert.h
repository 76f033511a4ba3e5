#pragma once

// Internal to the physics module: conversions between our types and the simulation's.

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "core/Math.h"

namespace eng {

class Collider2D;

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Every fixture we create carries its collider.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    // The user data accessor is not const in this version of the library.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace eng
