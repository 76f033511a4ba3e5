/*
 * Turns a radius, offset and world scale into a Box2D circle, and has the base class refit its
 * fixture when the radius changes.
 */
#include "physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>
#include <cmath>

#include "physics/internal/B2Convert.h"
#include "physics/internal/ShapeLimits.h"

namespace eng {

CircleCollider2D::CircleCollider2D(const CircleCollider2DDef& def)
    : Collider2D(ShapeKind::Circle, def.Offset, def.IsTrigger, def.Material), _radius(def.Radius) {}

void CircleCollider2D::SetRadius(float radius) {
    if (_radius == radius) {
        return;
    }
    _radius = radius;
    RefreshShape();
}

bool CircleCollider2D::WriteShape(std::size_t, Vector2 scale, b2Shape& shape) const {
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
    // gives 1.5. The offset below still follows both axes and their signs.
    float radius = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(radius >= MIN_SHAPE_EXTENT) || !std::isfinite(radius)) {
        return false;
    }
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_radius = radius;
    circle.m_p = ToB2({Offset().x * scale.x, Offset().y * scale.y});
    return true;
}

}  // namespace eng
