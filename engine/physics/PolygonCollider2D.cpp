/*
 * Checks a polygon collider's points and turns them into one simulation shape. SetPoints, which
 * the constructor also goes through, stores the list, caches the verdict of Validate in _valid and
 * refreshes the shape. WriteShape later applies offset and scale to the stored points and runs the
 * same test again, since a scale can flatten points that passed on their own. Both tests rest on
 * MakesPolygon, which welds close points, builds a convex hull and measures it.
 */
#include "physics/PolygonCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/ShapeLimits.h"

namespace eng {
namespace {
static_assert(PolygonCollider2D::MAX_POINTS == b2_maxPolygonVertices);

// Positive when o, a, b turn counter-clockwise, negative when clockwise, zero on a line: (0,0),
// (1,0), (0,1) gives 1.
float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the simulation can build a polygon from these points: it welds points closer than half
// a slop and needs a hull of real area. We check first because it cannot report a failure.
bool MakesPolygon(const b2Vec2* points, std::size_t count) {
    if (count < 3 || count > b2_maxPolygonVertices) {
        return false;
    }
    std::array<b2Vec2, b2_maxPolygonVertices> unique;
    std::size_t n = 0;
    constexpr float WELD = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < count; ++i) {
        const b2Vec2& v = points[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            return false;
        }
        bool fresh =
            std::none_of(unique.begin(), unique.begin() + static_cast<std::ptrdiff_t>(n),
                         [&v](const b2Vec2& u) { return b2DistanceSquared(v, u) < WELD * WELD; });
        if (fresh) {
            unique[n++] = v;
        }
    }
    if (n < 3) {
        return false;
    }
    // Monotone-chain hull, then its area.
    // Insertion sort: at most eight points.
    for (std::size_t i = 1; i < n; ++i) {
        b2Vec2 v = unique[i];
        std::size_t j = i;
        while (j > 0 &&
               (unique[j - 1].x > v.x || (unique[j - 1].x == v.x && unique[j - 1].y > v.y))) {
            unique[j] = unique[j - 1];
            --j;
        }
        unique[j] = v;
    }
    std::array<b2Vec2, 2 * b2_maxPolygonVertices> hull;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = unique[i];
    }
    // Walks back from the point before the last. With lower at k + 1, the popping below cannot eat
    // into the finished first chain.
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = unique[i];
    }
    // The second pass ends on the starting point again, so one entry is dropped. Three points on a
    // line leave k at 3 and hullCount at 2, which is rejected.
    std::size_t hullCount = k - 1;
    if (hullCount < 3) {
        return false;
    }
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < hullCount; ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hullCount];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    return twiceArea * 0.5f >= MIN_SHAPE_EXTENT * MIN_SHAPE_EXTENT;
}
}  // namespace

PolygonCollider2D::PolygonCollider2D(const PolygonCollider2DDef& def)
    : Collider2D(ShapeKind::Polygon, def.Offset, def.IsTrigger, def.Material) {
    SetPoints(def.Points);
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& points) {
    _points = points;
    _valid = Validate();
    if (!_valid) {
        Log::Error("Physics: a polygon collider needs 3 to " + std::to_string(MAX_POINTS) +
                   " points spanning an area, got " + std::to_string(_points.size()) + " points");
    }
    // Needed for bad points too, so that a shape made from earlier points does not outlive them.
    RefreshShape();
}

bool PolygonCollider2D::Validate() const {
    if (_points.size() < 3 || _points.size() > MAX_POINTS) {
        return false;
    }
    std::array<b2Vec2, MAX_POINTS> scaled;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        scaled[i] = ToB2(_points[i]);
    }
    return MakesPolygon(scaled.data(), _points.size());
}

bool PolygonCollider2D::WriteShape(std::size_t, Vector2 scale, b2Shape& shape) const {
    // _valid also means at most MAX_POINTS points, which keeps the loop below inside the array.
    if (!_valid) {
        return false;
    }
    std::array<b2Vec2, MAX_POINTS> scaled;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        // The offset is scaled along with the point: x 1, offset 2 and scale 3 give 9.
        Vector2 p = _points[i] + Offset();
        scaled[i] = ToB2({p.x * scale.x, p.y * scale.y});
    }
    if (!MakesPolygon(scaled.data(), _points.size())) {
        return false;
    }
    // The cast is unchecked: the caller has to pass a b2PolygonShape.
    static_cast<b2PolygonShape&>(shape).Set(scaled.data(), static_cast<int32>(_points.size()));
    return true;
}

}  // namespace eng
