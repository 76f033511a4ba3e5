/*
 * Converts between z angles in degrees and quaternions, and rounds floating-point values to int.
 */
#include "core/Math.h"

#include <cfenv>

namespace eng {

Quaternion Quaternion::FromZDegrees(float degrees) {
    // Quaternions hold the half angle: 90 degrees gives z and w near 0.707.
    const float half = degrees * math::DEG2RAD * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

float Quaternion::ZDegrees() const {
    // Rotation about z only: angle = 2 * atan2(z, w).
    float angle = 2.0f * std::atan2(z, w) * math::RAD2DEG;
    // 270 becomes -90.
    while (angle > 180.0f) {
        angle -= 360.0f;
    }
    while (angle <= -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

namespace math {
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
int RoundToInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace math

}  // namespace eng
