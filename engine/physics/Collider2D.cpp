/*
 * Ties a collider component to Box2D fixtures on a body. Enabling attaches it to its Rigidbody2D's
 * body, or to a static body of its own when there is none, and disabling undoes this. Subclasses
 * supply the geometry through ShapeCount and WriteShape; changes to size, offset or scale go
 * through RefreshShape, which refits the fixtures in place if it can and rebuilds them otherwise.
 * _fixtures holds raw pointers that are valid only as long as the body's native b2Body exists.
 */
#include "physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cassert>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/ContactDispatcher.h"
#include "physics/internal/ContactReceivers.h"
#include "physics/internal/PhysicsBody.h"

namespace eng {
namespace {
// One scratch shape of each kind; the collider writes into the one matching its kind.
struct ShapeScratch {
    b2CircleShape Circle;
    b2PolygonShape Polygon;
    b2EdgeShape Edge;
};
}  // namespace

Collider2D::Collider2D(ShapeKind kind, Vector2 offset, bool isTrigger,
                       const PhysicsMaterial2D& material)
    : _kind(kind),
      _offset(offset),
      _isTrigger(isTrigger),
      _material(material),
      _receivers(std::make_unique<ContactReceivers>()) {}

Collider2D::~Collider2D() {
    // OnDisable has normally let go of the body already; members must not be left to a body that
    // calls back into a half-destroyed collider.
    DetachFromBody();
    _ownBody.reset();
    if (PhysicsWorld* world = _physics.Get()) {
        world->Contacts().Forget(this);
    }
}

// A rigidbody already set by AdoptBody is kept.
void Collider2D::Awake() {
    if (_rigidbody == nullptr) {
        _rigidbody = GetComponent<Rigidbody2D>();
    }
}

void Collider2D::OnEnable() {
    if (!_physics.IsAlive()) {
        // With asserts compiled out, the collider logs the error and stays without a body; the
        // other methods then find _body null and only store their values.
        if (!PhysicsWorld::HasCurrent()) {
            assert(false &&
                   "create an eng::PhysicsWorld and add it to the World before creating colliders");
            Log::Error("Physics: no PhysicsWorld for the collider of '" + GetGameObject().Path() +
                       "'");
            return;
        }
        _physics = &PhysicsWorld::Current();
    }
    if (_rigidbody != nullptr && _rigidbody->Body() != nullptr) {
        AttachTo(*_rigidbody->Body());
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    _ownBody = std::make_unique<PhysicsBody>(*_physics.Get(), GetTransform(), nullptr, def);
    AttachTo(*_ownBody);
    _ownBody->SetEnabled(true);
}

// Detach first: _body may point to _ownBody, and removing the fixtures needs it alive.
void Collider2D::OnDisable() {
    DetachFromBody();
    _ownBody.reset();
}

// The scale is read before CreateFixtures because the shapes are written with it. The mass comes
// last, since it depends on the fixtures now on the body.
void Collider2D::AttachTo(PhysicsBody& body) {
    _body = &body;
    body.Attach(*this);
    _scale = GetTransform().LossyScale();
    CreateFixtures();
    if (_rigidbody != nullptr && body.Owner() == _rigidbody) {
        _rigidbody->RefreshMass();
    }
}

void Collider2D::DetachFromBody() {
    if (_body == nullptr) {
        return;
    }
    DestroyFixtures();
    _body->Detach(*this);
    // Worked out while _body is still set; the mass refresh itself waits until the fixtures are
    // gone. A second call returns early, so the destructor may follow OnDisable.
    bool ownedByRigidbody = _rigidbody != nullptr && _body->Owner() == _rigidbody;
    _body = nullptr;
    if (ownedByRigidbody) {
        _rigidbody->RefreshMass();
    }
}

// Moves an enabled collider from its own static body to the rigidbody's. If it has no body yet,
// only the reference is stored and OnEnable makes the choice later.
void Collider2D::AdoptBody(Rigidbody2D& rigidbody) {
    _rigidbody = &rigidbody;
    if (_body == nullptr || _ownBody == nullptr || rigidbody.Body() == nullptr) {
        return;
    }
    DetachFromBody();
    _ownBody.reset();
    AttachTo(*rigidbody.Body());
}

void Collider2D::OnBodyDestroyed() {
    // The simulation freed the fixtures with the body.
    _fixtures.clear();
    _body = nullptr;
}

void Collider2D::CreateFixtures() {
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr) {
        return;
    }
    b2FixtureDef def;
    def.friction = _material.Friction;
    def.restitution = _material.Bounciness;
    def.isSensor = _isTrigger;
    // Only the distribution matters: the Rigidbody2D sets the mass. Triggers weigh nothing.
    def.density = _isTrigger ? 0.0f : 1.0f;
    // Lets code that holds only a fixture, such as a contact's, find its collider again.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    ShapeScratch scratch;
    b2Shape* shape = _kind == ShapeKind::Circle    ? static_cast<b2Shape*>(&scratch.Circle)
                     : _kind == ShapeKind::Polygon ? static_cast<b2Shape*>(&scratch.Polygon)
                                                   : static_cast<b2Shape*>(&scratch.Edge);
    std::size_t count = ShapeCount();
    _fixtures.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Unusable pieces are skipped, so _fixtures can be shorter than ShapeCount(). Box2D copies
        // the shape in CreateFixture, which is why one scratch shape serves all pieces.
        if (WriteShape(i, _scale, *shape)) {
            def.shape = shape;
            _fixtures.push_back(native->CreateFixture(&def));
        }
    }
}

void Collider2D::DestroyFixtures() {
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr) {
        _fixtures.clear();
        return;
    }
    // Wake the body itself, so that it does not stay asleep in a pose its lost fixtures were
    // holding up.
    if (!_fixtures.empty()) {
        native->SetAwake(true);
    }
    for (b2Fixture* f : _fixtures) {
        // Must come before DestroyFixture, while the fixture and its contacts still exist.
        _body->WakeNeighbours(f);
        native->DestroyFixture(f);  // ends its contacts
    }
    _fixtures.clear();
}

void Collider2D::ApplyScale(Vector2 scale) {
    if (scale == _scale) {
        return;
    }
    _scale = scale;
    RefreshShape();
}

// Called after the size, offset or scale has been stored. Without a native body there is nothing
// to do, as CreateFixtures reads the stored values when the collider is attached.
void Collider2D::RefreshShape() {
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr) {
        return;
    }
    for (b2Fixture* f : _fixtures) {
        _body->WakeNeighbours(f);  // a shrinking shape must not leave anything resting on air
    }
    if (!RefitInPlace()) {
        // The number of usable pieces changed: rebuild (contacts end and begin again).
        DestroyFixtures();
        CreateFixtures();
    }
    native->SetAwake(true);
    if (_rigidbody != nullptr && _body->Owner() == _rigidbody) {
        _rigidbody->RefreshMass();
    }
}

// Rewrites the existing shapes so that touching contacts survive the change. Returns false when a
// rebuild is needed: with 3 pieces but only 2 fixtures, because one was skipped earlier, index i
// would no longer match piece i.
bool Collider2D::RefitInPlace() {
    std::size_t count = ShapeCount();
    if (_fixtures.size() != count || count == 0) {
        return false;
    }
    // Check every piece first, so that a failure leaves the fixtures untouched.
    ShapeScratch scratch;
    for (std::size_t i = 0; i < count; ++i) {
        switch (_kind) {
            case ShapeKind::Circle:
                if (!WriteShape(i, _scale, scratch.Circle)) {
                    return false;
                }
                break;
            case ShapeKind::Polygon: {
                // Contacts cache vertex indices: a changed count needs fresh fixtures.
                const auto* current = static_cast<const b2PolygonShape*>(_fixtures[i]->GetShape());
                if (!WriteShape(i, _scale, scratch.Polygon) ||
                    scratch.Polygon.m_count != current->m_count) {
                    return false;
                }
                break;
            }
            case ShapeKind::Edge:
                if (!WriteShape(i, _scale, scratch.Edge)) {
                    return false;
                }
                break;
        }
    }
    // The same inputs passed the check above, so the result needs no second test. This writes
    // straight into the shapes the fixtures own.
    for (std::size_t i = 0; i < count; ++i) {
        WriteShape(i, _scale, *_fixtures[i]->GetShape());
    }
    // Re-setting the pose refreshes the pieces' bounds in the broad phase.
    b2Body* native = _body->Native();
    native->SetTransform(native->GetPosition(), native->GetAngle());
    return true;
}

// An unchanged value returns early, as a rebuild would end and restart running contacts. The mass
// is refreshed because triggers have density 0, so switching changes what the body's mass is
// spread over.
void Collider2D::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    if (_body != nullptr) {
        // The pair kind is fixed when a contact begins: start the contacts afresh.
        DestroyFixtures();
        CreateFixtures();
        if (_rigidbody != nullptr && _body->Owner() == _rigidbody) {
            _rigidbody->RefreshMass();
        }
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    if (_offset == offset) {
        return;
    }
    _offset = offset;
    RefreshShape();
}

// Needs no rebuild: friction and bounciness are set on the live fixtures, and contacts keep
// running.
void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    _material = material;
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr) {
        return;
    }
    for (b2Fixture* f : _fixtures) {
        f->SetFriction(material.Friction);
        f->SetRestitution(material.Bounciness);
    }
    // Touching contacts mixed the old values when they began.
    for (b2ContactEdge* edge = native->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

}  // namespace eng
