#pragma once

#include <cmath>

#include "core/Math.h"

namespace eng::ui {

// A 2D affine map: x' = A x + C y + Tx, y' = B x + D y + Ty. Composes the translation, z rotation
// and scale of a chain of UI transforms into one map to canvas units.
struct Affine2D {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;
    float Tx = 0.0f;
    float Ty = 0.0f;

    static Affine2D Translation(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    // Scale first, then rotate counter-clockwise by degrees, then translate (the Transform order).
    static Affine2D Trs(Vector2 t, float degrees, Vector2 scale) {
        if (degrees == 0.0f) {
            return {scale.x, 0.0f, 0.0f, scale.y, t.x, t.y};
        }
        float r = degrees * math::DEG2RAD;
        float c = std::cos(r);
        float s = std::sin(r);
        return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, t.x, t.y};
    }

    // This map applied after o.
    Affine2D operator*(const Affine2D& o) const {
        return {A * o.A + C * o.B, B * o.A + D * o.B,        A * o.C + C * o.D,
                B * o.C + D * o.D, A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
    }
    Vector2 Apply(Vector2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    // False (and out untouched) for a map that collapses an axis (a zero scale).
    bool Inverse(Affine2D& out) const {
        float det = A * D - B * C;
        if (det == 0.0f || !std::isfinite(det)) {
            return false;
        }
        float inv = 1.0f / det;
        out.A = D * inv;
        out.B = -B * inv;
        out.C = -C * inv;
        out.D = A * inv;
        out.Tx = -(out.A * Tx + out.C * Ty);
        out.Ty = -(out.B * Tx + out.D * Ty);
        return true;
    }
    bool HasRotation() const { return B != 0.0f || C != 0.0f; }
    float RotationDegrees() const { return std::atan2(B, A) * math::RAD2DEG; }
    Vector2 AxisScale() const { return {std::sqrt(A * A + B * B), std::sqrt(C * C + D * D)}; }
    // Axis-aligned bounds of a rectangle mapped by this map.
    Rect MapBounds(const Rect& r) const {
        Vector2 p0 = Apply({r.x, r.y});
        Vector2 p1 = Apply({r.x + r.width, r.y});
        Vector2 p2 = Apply({r.x, r.y + r.height});
        Vector2 p3 = Apply({r.x + r.width, r.y + r.height});
        float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace eng::ui
