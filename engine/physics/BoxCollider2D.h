/*
 * A box-shaped collider that adds only its size to Collider2D, which calls the two overrides below
 * to build and refit the fixtures.
 */
#pragma once

#include "core/Math.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsMaterial2D.h"

namespace eng {

struct BoxCollider2DDef {
    Vector2 Size{1.0f, 1.0f};  // full width and height, local units, axis-aligned with the object
    Vector2 Offset{};
    bool IsTrigger = false;
    PhysicsMaterial2D Material{};
};

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(const BoxCollider2DDef& def = {});

    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

  protected:
    std::size_t ShapeCount() const override { return 1; }
    // Returns false, leaving the shape unwritten, when the scaled box is too thin or not finite.
    bool WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const override;

  private:
    Vector2 _size;
};

}  // namespace eng
