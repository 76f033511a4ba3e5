/*
 * Forwards overlap queries to the current PhysicsWorld, which must already exist; the form
 * returning a vector fills a new one through the buffer form.
 */
#include "physics/Physics2D.h"

#include "physics/PhysicsWorld.h"

namespace eng {

std::vector<OverlapHit2D> Physics2D::OverlapCircleAll(Vector2 center, float radius) {
    std::vector<OverlapHit2D> hits;
    OverlapCircleAll(center, radius, hits);
    return hits;
}

std::size_t Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                        std::vector<OverlapHit2D>& out) {
    return PhysicsWorld::Current().OverlapCircle(center, radius, out);
}

}  // namespace eng
