#pragma once

namespace eng {

// Surface of a collider. Where two colliders touch, friction mixes as the square root of the
// product and bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float Friction = 0.4f;    // 0 = ice
    float Bounciness = 0.0f;  // 0 = no bounce, 1 = keeps all speed; slow hits never bounce
};

}  // namespace eng
