#pragma once

#include <vector>

#include "core/Math.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsMaterial2D.h"

namespace eng {

struct PolygonCollider2DDef {
    // 3 to MAX_POINTS local points of a convex polygon, in any winding order. Points that make no
    // area (fewer than three apart, all on one line) leave the collider without a shape.
    std::vector<Vector2> Points;
    Vector2 Offset{};
    bool IsTrigger = false;
    PhysicsMaterial2D Material{};
};

// A convex polygon; a concave outline is filled out to its convex hull.
class PolygonCollider2D : public Collider2D {
  public:
    static constexpr std::size_t MAX_POINTS = 8;

    explicit PolygonCollider2D(const PolygonCollider2DDef& def);

    const std::vector<Vector2>& Points() const { return _points; }
    // Invalid points are logged and leave the collider without a shape.
    void SetPoints(const std::vector<Vector2>& points);

  protected:
    std::size_t ShapeCount() const override { return _valid ? 1 : 0; }
    bool WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const override;

  private:
    bool Validate() const;

    std::vector<Vector2> _points;
    bool _valid = false;
};

}  // namespace eng
