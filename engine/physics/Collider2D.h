#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "physics/PhysicsMaterial2D.h"

class b2Fixture;
class b2Shape;

namespace eng {

class ContactReceivers;
class PhysicsBody;
class PhysicsWorld;
class Rigidbody2D;

// Base of the shapes that touch. A collider belongs to the Rigidbody2D on its own object; without
// one it is a static body of its own that follows the transform. Its shape is given in the
// object's local space and follows the transform's world scale (circles take the larger axis).
// Takes part while enabled on an active object; a shape scaled below a usable size (about half a
// hundredth of a unit) takes no part until it grows again.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    // The Rigidbody2D on this object, or null.
    Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }
    // True while the collider takes part in contacts and queries.
    bool HasShape() const { return !_fixtures.empty(); }

    // A trigger reports overlaps (trigger messages) and pushes nothing. Changing it ends the
    // current contacts; they begin again as the new kind.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    // Shift of the shape from the object's origin, in local units.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    const PhysicsMaterial2D& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    enum class ShapeKind { Circle, Polygon, Edge };

    Collider2D(ShapeKind kind, Vector2 offset, bool isTrigger, const PhysicsMaterial2D& material);

    // Number of pieces (one per simulation fixture).
    virtual std::size_t ShapeCount() const = 0;
    // Writes piece `index` at the given world scale into `shape`, which is of this collider's
    // kind (b2CircleShape, b2PolygonShape or b2EdgeShape). False when that scale leaves no usable
    // shape, and `shape` may then hold anything.
    virtual bool WriteShape(std::size_t index, Vector2 scale, b2Shape& shape) const = 0;
    // Call after the geometry changed: refits the pieces.
    void RefreshShape();

  private:
    friend class ContactDispatcher;
    friend class PhysicsBody;
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void AttachTo(PhysicsBody& body);
    void DetachFromBody();
    void CreateFixtures();
    void DestroyFixtures();
    // Called with the body's new world scale when the transform's scale changed.
    void ApplyScale(Vector2 scale);
    bool RefitInPlace();
    // The owning Rigidbody2D just created its body: move over from our own static one.
    void AdoptBody(Rigidbody2D& rigidbody);
    void OnBodyDestroyed();

    ShapeKind _kind;
    Vector2 _offset;
    bool _isTrigger;
    PhysicsMaterial2D _material;
    Rigidbody2D* _rigidbody = nullptr;
    Ref<PhysicsWorld> _physics;
    PhysicsBody* _body = nullptr;           // the body the fixtures are on
    std::unique_ptr<PhysicsBody> _ownBody;  // a static body of our own when there is no Rigidbody2D
    std::vector<b2Fixture*> _fixtures;
    Vector2 _scale{1.0f, 1.0f};
    // This object's message handlers, kept by the dispatcher.
    std::unique_ptr<ContactReceivers> _receivers;
};

}  // namespace eng
