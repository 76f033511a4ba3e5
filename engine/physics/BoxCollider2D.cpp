/*
 * Turns a box size, offset and world scale into a Box2D polygon, and has the base class refit its
 * fixtures when the size changes.
 */
#include "physics/BoxCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "physics/internal/B2Convert.h"
#include "physics/internal/ShapeLimits.h"

namespace eng {

BoxCollider2D::BoxCollider2D(const BoxCollider2DDef& def)
    : Collider2D(ShapeKind::Polygon, def.Offset, def.IsTrigger, def.Material), _size(def.Size) {}

void BoxCollider2D::SetSize(Vector2 size) {
    if (_size == size) {
        return;
    }
    _size = size;
    RefreshShape();
}

bool BoxCollider2D::WriteShape(std::size_t, Vector2 scale, b2Shape& shape) const {
    float hx = std::fabs(_size.x * scale.x) * 0.5f;
    float hy = std::fabs(_size.y * scale.y) * 0.5f;
    // Box2D takes half extents: size (2, 1) at scale (-3, 2) gives 3 and 1. Written as a negated
    // test so that NaN is rejected too; false means no fixture for this box.
    if (!(hx >= MIN_SHAPE_EXTENT && hy >= MIN_SHAPE_EXTENT) || !std::isfinite(hx) ||
        !std::isfinite(hy)) {
        return false;
    }
    Vector2 centre{Offset().x * scale.x, Offset().y * scale.y};
    static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy, ToB2(centre), 0.0f);
    return true;
}

}  // namespace eng
