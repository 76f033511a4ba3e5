/*
 * Turns a polyline into two-sided edge pieces, one per pair of neighbouring points, which the base
 * class reads through ShapeCount and WriteShape.
 */
#include "physics/EdgeCollider2D.h"

#include <box2d/b2_edge_shape.h>

#include <cmath>
#include <string>

#include "core/Log.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/ShapeLimits.h"

namespace eng {

EdgeCollider2D::EdgeCollider2D(const EdgeCollider2DDef& def)
    : Collider2D(ShapeKind::Edge, def.Offset, def.IsTrigger, def.Material) {
    SetPoints(def.Points);
}

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
    _points = points;
    if (_points.size() < 2) {
        Log::Error("Physics: an edge collider needs at least 2 points, got " +
                   std::to_string(_points.size()));
    }
    RefreshShape();
}

std::size_t EdgeCollider2D::ShapeCount() const {
    // The size is unsigned, so an empty list would wrap without the test; 4 points give 3 pieces.
    return _points.size() < 2 ? 0 : _points.size() - 1;
}

bool EdgeCollider2D::WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const {
    // The offset is in local units, so it is added before scaling: x 1, offset 0.5, scale 2 gives
    // 3.
    Vector2 a = _points[index] + Offset();
    Vector2 b = _points[index + 1] + Offset();
    a = {a.x * scale.x, a.y * scale.y};
    b = {b.x * scale.x, b.y * scale.y};
    float length = Vector2::Distance(a, b);
    // The negated comparison also rejects a NaN length.
    if (!(length >= MIN_SHAPE_EXTENT) || !std::isfinite(length)) {
        return false;
    }
    static_cast<b2EdgeShape&>(shape).SetTwoSided(ToB2(a), ToB2(b));
    return true;
}

}  // namespace eng
