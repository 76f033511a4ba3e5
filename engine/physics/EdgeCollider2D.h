#pragma once

#include <vector>

#include "core/Math.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsMaterial2D.h"

namespace eng {

struct EdgeCollider2DDef {
    // A polyline of at least two local points; each segment collides from both sides.
    std::vector<Vector2> Points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    Vector2 Offset{};
    bool IsTrigger = false;
    PhysicsMaterial2D Material{};
};

// Thin walls such as the sides and floor of a glass. Segments shorter than the usable size are
// skipped.
class EdgeCollider2D : public Collider2D {
  public:
    explicit EdgeCollider2D(const EdgeCollider2DDef& def = {});

    const std::vector<Vector2>& Points() const { return _points; }
    // Fewer than two points are logged and leave the collider without a shape.
    void SetPoints(const std::vector<Vector2>& points);

  protected:
    std::size_t ShapeCount() const override;
    bool WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const override;

  private:
    std::vector<Vector2> _points;
};

}  // namespace eng
