/*
 * A circle-shaped collider that adds only its radius to Collider2D, which calls the two overrides
 * below to build and refit the fixture.
 */
#pragma once

#include "core/Math.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsMaterial2D.h"

namespace eng {

struct CircleCollider2DDef {
    float Radius = 0.5f;  // local units; scaled by the larger axis of the world scale
    Vector2 Offset{};
    bool IsTrigger = false;
    PhysicsMaterial2D Material{};
};

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(const CircleCollider2DDef& def = {});

    float Radius() const { return _radius; }
    void SetRadius(float radius);

  protected:
    std::size_t ShapeCount() const override { return 1; }
    // Returns false, leaving the shape unwritten, when the scaled radius is too small or not
    // finite.
    bool WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const override;

  private:
    float _radius;
};

}  // namespace eng
