#include "physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/ContactDispatcher.h"
#include "physics/internal/PhysicsBody.h"

namespace eng {
namespace {
PhysicsWorld* g_physics = nullptr;

// Collects each overlapping collider once; the exact test follows the broad-phase bounds.
class OverlapQuery : public b2QueryCallback {
  public:
    OverlapQuery(const b2CircleShape& circle, const b2Transform& xf, std::vector<OverlapHit2D>& out)
        : _circle(circle), _xf(xf), _out(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* collider = ColliderOf(fixture);
        if (collider == nullptr || Contains(collider)) {
            return true;
        }
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& bodyXf = fixture->GetBody()->GetTransform();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&_circle, 0, shape, child, _xf, bodyXf)) {
                _out.push_back(
                    {collider, collider->AttachedRigidbody(), &collider->GetGameObject(), 0.0f});
                break;
            }
        }
        return true;
    }

  private:
    bool Contains(const Collider2D* collider) const {
        return std::any_of(_out.begin(), _out.end(),
                           [collider](const OverlapHit2D& h) { return h.Collider == collider; });
    }

    const b2CircleShape& _circle;
    const b2Transform& _xf;
    std::vector<OverlapHit2D>& _out;
};

// Centre of the bounds of all of a collider's pieces at their current pose.
Vector2 BoundsCentre(const std::vector<b2Fixture*>& fixtures) {
    b2AABB box;
    bool any = false;
    for (const b2Fixture* f : fixtures) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB piece;
            f->GetShape()->ComputeAABB(&piece, xf, child);
            if (any) {
                box.Combine(piece);
            } else {
                box = piece;
                any = true;
            }
        }
    }
    return any ? FromB2(box.GetCenter()) : Vector2{};
}
}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : _world(std::make_unique<b2World>(ToB2(def.Gravity))),
      _contacts(std::make_unique<ContactDispatcher>(def.ExpectedContacts)),
      _velocityIterations(def.VelocityIterations),
      _positionIterations(def.PositionIterations),
      _previous(g_physics) {
    g_physics = this;
    _world->SetContactListener(_contacts.get());
    _active.reserve(def.ExpectedBodies);
    _awake.reserve(def.ExpectedBodies);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive us see their Ref expire and leave the simulation alone.
    _world->SetContactListener(nullptr);
    for (PhysicsBody* body : _active) {
        body->_slot = PhysicsBody::NO_SLOT;
    }
    _active.clear();
    _awake.clear();
    if (g_physics == this) {
        g_physics = _previous;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    assert(g_physics != nullptr &&
           "create an eng::PhysicsWorld and add it to the World before creating bodies");
    return *g_physics;
}

bool PhysicsWorld::HasCurrent() {
    return g_physics != nullptr;
}

Vector2 PhysicsWorld::Gravity() const {
    return FromB2(_world->GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    _world->SetGravity(ToB2(gravity));
    // Sleeping bodies would not notice a new pull.
    for (PhysicsBody* body : _active) {
        if (body->_native->GetType() == b2_dynamicBody) {
            body->_native->SetAwake(true);
        }
    }
}

void PhysicsWorld::Unregister(PhysicsBody& body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), &body);
    if (it != _bodies.end()) {
        _bodies.erase(it);
    }
}

void PhysicsWorld::Rebuild() {
    struct Kept {
        b2BodyDef Def;
        b2MassData Mass;
        bool Enabled;
    };
    std::vector<Kept> kept;
    kept.reserve(_bodies.size());
    for (PhysicsBody* body : _bodies) {
        b2Body* n = body->_native;
        Kept k{};
        k.Def.type = n->GetType();
        k.Def.position = n->GetPosition();
        k.Def.angle = n->GetAngle();
        k.Def.linearVelocity = n->GetLinearVelocity();
        k.Def.angularVelocity = n->GetAngularVelocity();
        k.Def.linearDamping = n->GetLinearDamping();
        k.Def.angularDamping = n->GetAngularDamping();
        k.Def.allowSleep = n->IsSleepingAllowed();
        k.Def.awake = n->IsAwake();
        k.Def.fixedRotation = n->IsFixedRotation();
        k.Def.bullet = n->IsBullet();
        k.Def.gravityScale = n->GetGravityScale();
        k.Def.userData = n->GetUserData();
        k.Def.enabled = false;
        n->GetMassData(&k.Mass);
        k.Enabled = n->IsEnabled();
        kept.push_back(k);
        for (Collider2D* c : body->_colliders) {
            c->_fixtures.clear();  // freed with the old simulation
        }
    }
    const b2Vec2 gravity = _world->GetGravity();
    _world->SetContactListener(nullptr);
    _world.reset();
    _contacts->Reset();
    _world = std::make_unique<b2World>(gravity);
    _world->SetContactListener(_contacts.get());
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody& body = *_bodies[i];
        body._native = _world->CreateBody(&kept[i].Def);
        for (Collider2D* c : body._colliders) {
            c->CreateFixtures();
        }
        if (kept[i].Def.type == b2_dynamicBody) {
            body._native->SetMassData(&kept[i].Mass);
        }
    }
    // Enabled in creation order too: that is the order the bounds enter the new tree.
    _active.clear();
    _awake.clear();
    for (PhysicsBody* body : _bodies) {
        body->_slot = PhysicsBody::NO_SLOT;
    }
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        if (kept[i].Enabled) {
            _bodies[i]->_native->SetEnabled(true);
            Activate(*_bodies[i]);
        }
    }
    _nestingKnown = false;
}

void PhysicsWorld::Activate(PhysicsBody& body) {
    if (body._slot != PhysicsBody::NO_SLOT) {
        return;
    }
    body._slot = _active.size();
    _active.push_back(&body);
    _awake.push_back({body._native, body._native != nullptr && body._native->IsAwake()});
    _nestingKnown = false;
}

void PhysicsWorld::Deactivate(PhysicsBody& body) {
    if (body._slot == PhysicsBody::NO_SLOT || body._slot >= _active.size() ||
        _active[body._slot] != &body) {
        body._slot = PhysicsBody::NO_SLOT;
        return;
    }
    PhysicsBody* last = _active.back();
    _active[body._slot] = last;
    _awake[body._slot] = _awake.back();
    last->_slot = body._slot;
    _active.pop_back();
    _awake.pop_back();
    body._slot = PhysicsBody::NO_SLOT;
    _nestingKnown = false;
}

bool PhysicsWorld::AnyBodyBelowAnother() {
    if (_nestingKnown && _nestingReparents == Transform::Reparents()) {
        return _nested;
    }
    _bodyTransforms.clear();
    for (const PhysicsBody* body : _active) {
        _bodyTransforms.push_back(body->_transform);
    }
    std::sort(_bodyTransforms.begin(), _bodyTransforms.end());
    _nested = std::any_of(_active.begin(), _active.end(), [this](const PhysicsBody* body) {
        for (const Transform* t = body->_transform->Parent(); t != nullptr; t = t->Parent()) {
            if (std::binary_search(_bodyTransforms.begin(), _bodyTransforms.end(), t)) {
                return true;
            }
        }
        return false;
    });
    _nestingKnown = true;
    _nestingReparents = Transform::Reparents();
    return _nested;
}

bool PhysicsWorld::HasAwakeBodies() const {
    return std::any_of(_active.begin(), _active.end(), [](const PhysicsBody* body) {
        const b2Body* native = body->Native();
        return native != nullptr && native->GetType() != b2_staticBody && native->IsAwake();
    });
}

void PhysicsWorld::SyncTransforms() {
    if (_posesSeen == Transform::Edits()) {
        return;  // no transform anywhere changed since the bodies last matched them
    }
    // Index loop: refitting a collider never enables or disables bodies, but stay safe.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        _active[i]->PullFromTransform();
    }
    _posesSeen = Transform::Edits();
}

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    if (fixedDelta <= 0.0f) {
        return;
    }
    // A pile at rest, with nothing else moved by the game, has no pose to read back: the bodies
    // still match their transforms from the last step.
    if (_posesSeen != Transform::Edits()) {
        for (std::size_t i = 0; i < _active.size(); ++i) {
            _active[i]->PullFromTransform();
        }
    }
    ++_stepCount;
    _contacts->BeginStep(_stepCount);
    _world->Step(fixedDelta, _velocityIterations, _positionIterations);
    // Bodies match their transforms here; what moves them from now on (the contact handlers,
    // the game, and this push unless it is known to leave every body matching) counts as a
    // change for the next step.
    _posesSeen = Transform::Edits();
    bool anyAwake = false;
    // A push writes transforms and nothing else: no body joins or leaves during this pass.
    AwakeCheck* const checks = _awake.data();
    PhysicsBody* const* const bodies = _active.data();
    const std::size_t count = _awake.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool awake = checks[i].Native->IsAwake();
        // A body that fell asleep during the step still writes its last motion.
        if (awake || checks[i].WasAwake) {
            anyAwake = bodies[i]->PushToTransform(awake) || anyAwake;
        }
        checks[i].WasAwake = awake;
    }
    // Each push wrote only its own body's transform and updated that body's record of it: with
    // no body below another, every body still matches its transform.
    if (!AnyBodyBelowAnother()) {
        _posesSeen = Transform::Edits();
    }
    _contacts->CollectStays(anyAwake);
    _contacts->Deliver();
}

std::size_t PhysicsWorld::OverlapCircle(Vector2 center, float radius,
                                        std::vector<OverlapHit2D>& out) {
    out.clear();
    if (!(radius > 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y)) {
        return 0;
    }
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(ToB2(center), 0.0f);
    b2AABB box;
    box.lowerBound = ToB2(center - Vector2{radius, radius});
    box.upperBound = ToB2(center + Vector2{radius, radius});
    OverlapQuery query(circle, xf, out);
    _world->QueryAABB(&query, box);
    for (OverlapHit2D& hit : out) {
        hit.Distance = Vector2::Distance(center, BoundsCentre(hit.Collider->_fixtures));
    }
    std::stable_sort(out.begin(), out.end(), [](const OverlapHit2D& a, const OverlapHit2D& b) {
        return a.Distance < b.Distance;
    });
    return out.size();
}

}  // namespace eng
