/*
 * Small float value types for vectors, rotations, colours and rectangles, with the scalar helpers
 * used on them. A Vector2 turns into a Vector3 at z 0 without a cast, and XY drops z again. The
 * quaternion conversions and the rounding are defined out of line; the rest is inline here.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    // k is not checked: dividing by zero gives infinities or NaN, not an error.
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, with no tolerance, so results computed in different ways may differ; a NaN
    // component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
};

// Rotation as stored in saved records: x, y, z, w. The game only rotates about z.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The 1 makes a default quaternion the identity rotation, which Identity() relies on.
    float w = 1.0f;

    constexpr bool operator==(const Quaternion&) const = default;
    static Quaternion FromZDegrees(float degrees);
    // The z angle in degrees in (-180, 180]; a non-z rotation is projected onto z.
    float ZDegrees() const;
    static constexpr Quaternion Identity() { return {}; }
};

// Opaque white by default. Channels are not clamped.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB and an alpha in [0, 1].
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        // Each channel is one byte scaled to 0..1: 0xFF8000 gives r 1, g 128/255 (about 0.502) and
        // b 0. Bits above the lowest 24 are masked off, and alpha is taken as given.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
};

// Anchored at the bottom-left corner, so the top edge lies at y + height.
struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom (world and canvas space are y-up)
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both. A negative width or height contains nothing.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

inline float Clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged.
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// Expects lo <= hi; the lower bound is tested first.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
int RoundToInt(float v);
// 2.5 gives 2 and 3.5 gives 4. The rounded value must fit an int, since the cast is undefined for
// NaN or anything out of range.
int RoundToInt(double v);
}  // namespace math

}  // namespace eng
