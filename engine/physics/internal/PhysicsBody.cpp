/*
 * Keeps one Box2D body and one transform at the same pose, copying in whichever direction is due.
 * Before a step, PullFromTransform compares the recorded parent chain with the live one and moves
 * the body only if the world pose differs; after it, PushToTransform writes the simulated pose
 * back. Both update _position, _rotation and the recorded links, which is how a pull tells a move
 * by the game from the result of the last step. Angles are degrees on the transform side and
 * radians in Box2D.
 */
#include "physics/internal/PhysicsBody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "physics/internal/B2Convert.h"

namespace eng {

// Overwrites position, angle and enabled in the caller's def; the body type and the other settings
// stay as the caller filled them in.
PhysicsBody::PhysicsBody(PhysicsWorld& world, Transform& transform, Rigidbody2D* rigidbody,
                         b2BodyDef& def)
    : _world(&world), _transform(&transform), _rigidbody(rigidbody) {
    Vector3 p = transform.Position();
    _position = p.XY();
    _rotation = transform.RotationZ();
    _scale = transform.LossyScale();
    // Box2D cannot work with NaN or infinity, so such a pose starts the body at the origin with
    // angle 0.
    bool finite =
        std::isfinite(_position.x) && std::isfinite(_position.y) && std::isfinite(_rotation);
    def.position = finite ? ToB2(_position) : b2Vec2(0.0f, 0.0f);
    def.angle = finite ? _rotation * math::DEG2RAD : 0.0f;
    def.enabled = false;
    _native = world.Native().CreateBody(&def);
    _colliders.reserve(2);
    world.Register(*this);
}

PhysicsBody::~PhysicsBody() {
    PhysicsWorld* world = _world.Get();
    if (world == nullptr) {
        return;
    }
    // Neighbours are found through the body's contact list, so they are woken before DestroyBody
    // discards it.
    if (IsEnabled()) {
        WakeNeighbours();
        world->Deactivate(*this);
    }
    // Destroying the body takes its fixtures along.
    std::vector<Collider2D*> colliders;
    // Walking a local list keeps the loop valid if OnBodyDestroyed leads back to Detach, which
    // would then search the emptied member.
    colliders.swap(_colliders);
    for (Collider2D* c : colliders) {
        c->OnBodyDestroyed();
    }
    world->Native().DestroyBody(_native);
    _native = nullptr;
    world->Unregister(*this);
}

b2Body* PhysicsBody::Native() const {
    return _world.IsAlive() ? _native : nullptr;
}

void PhysicsBody::SetEnabled(bool enabled) {
    PhysicsWorld* world = _world.Get();
    if (world == nullptr || enabled == IsEnabled()) {
        return;
    }
    if (enabled) {
        // The pose goes in before enabling, because Box2D creates the broad-phase proxies at the
        // body's current place when it is enabled.
        PullFromTransform(true);
        _native->SetEnabled(true);
        _native->SetAwake(true);  // a body disabled while asleep would otherwise hang where it is
        world->Activate(*this);
    } else {
        // Disabling destroys the body's contacts, so waking afterwards would find no neighbours.
        WakeNeighbours();
        _native->SetEnabled(false);
        world->Deactivate(*this);
    }
}

void PhysicsBody::Attach(Collider2D& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
}

void PhysicsBody::Detach(Collider2D& collider) {
    std::erase(_colliders, &collider);
}

void PhysicsBody::WakeNeighbours(const b2Fixture* fixture) const {
    if (Native() == nullptr) {
        return;
    }
    // Box2D lists a contact once the bounding boxes overlap, so a body that is near but not
    // touching can be woken too.
    for (b2ContactEdge* edge = _native->GetContactList(); edge != nullptr; edge = edge->next) {
        const b2Contact* c = edge->contact;
        if (fixture != nullptr && c->GetFixtureA() != fixture && c->GetFixtureB() != fixture) {
            continue;
        }
        edge->other->SetAwake(true);  // ignored for static bodies
    }
}

std::span<const PhysicsBody::ChainLink> PhysicsBody::Chain() const {
    if (_linkCount > INLINE_LINKS) {
        return _deepLinks;
    }
    return {_inlineLinks.data(), _linkCount};
}

bool PhysicsBody::ChainUnchanged() const {
    const Transform* t = _transform;
    for (const ChainLink& link : Chain()) {
        // The link test comes first: if the live chain is now shorter, t is null and the other
        // tests are not reached.
        if (t != link.Link || t->LocalPosition() != link.Position ||
            t->LocalRotationZ() != link.Rotation || t->LocalScale() != link.Scale) {
            return false;
        }
        t = t->Parent();
    }
    // A non-null t here means the old root has gained a parent, which also counts as a change.
    return t == nullptr && _linkCount > 0;
}

void PhysicsBody::RecordChain() {
    std::size_t depth = 0;
    for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
        ++depth;
    }
    // The count also selects the storage Chain() reads: 6 links stay inline, 7 go to the vector.
    _linkCount = depth;
    ChainLink* out = _inlineLinks.data();
    if (depth > INLINE_LINKS) {
        _deepLinks.resize(depth);
        out = _deepLinks.data();
    }
    for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
        *out++ = {t, t->LocalPosition(), t->LocalRotationZ(), t->LocalScale()};
    }
}

void PhysicsBody::PullFromTransform(bool force) {
    if (Native() == nullptr) {
        return;
    }
    // Runs for every body before every step: most have not been touched by the game since.
    if (!force && ChainUnchanged()) {
        return;
    }
    Vector2 position = _transform->Position().XY();
    float rotation = _transform->RotationZ();
    // A changed chain need not move the body: a parent shifted by +2 and its child by -2 can leave
    // the world pose equal, and the body is then left alone.
    if (force || position != _position || rotation != _rotation) {
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(rotation)) {
            if (!_badPoseLogged) {
                _badPoseLogged = true;
                Log::Error("Physics: ignoring a non-finite pose of '" + _transform->Owner().Path() +
                           "'");
            }
        } else {
            // Wake from the old place: what rested there must not stay in the air.
            WakeNeighbours();
            _native->SetTransform(ToB2(position), rotation * math::DEG2RAD);
            if (_native->GetType() != b2_staticBody) {
                _native->SetAwake(true);
            }
            _position = position;
            _rotation = rotation;
        }
    }
    Vector2 scale = _transform->LossyScale();
    // Scale is handled apart from the pose, so it reaches the colliders even when the pose was
    // unchanged or rejected.
    if (scale != _scale) {
        _scale = scale;
        for (std::size_t i = 0; i < _colliders.size(); ++i) {
            _colliders[i]->ApplyScale(scale);
        }
    }
    RecordChain();
}

// Unlike the pull, this uses _native without a check, so the world must still be alive.
bool PhysicsBody::PushToTransform(bool awake) {
    if (_native->GetType() == b2_staticBody) {
        return false;
    }
    const b2Vec2& p = _native->GetPosition();
    // Remember what the transform reads back, not what was written: rounding through the parents
    // must not look like a move by the game on the next step.
    const Transform::WorldPose2D back =
        _transform->SetWorldPose2D({p.x, p.y}, _native->GetAngle() * math::RAD2DEG);
    _position = back.Position;
    _rotation = back.RotationZ;
    // The parents were checked or recorded before the step and nothing ran since: only the
    // body's own link changed.
    ChainLink* front = _linkCount > INLINE_LINKS ? _deepLinks.data() : _inlineLinks.data();
    if (_linkCount > 0 && front->Link == _transform) {
        ChainLink& own = *front;
        own.Position = _transform->LocalPosition();
        own.Rotation = _transform->LocalRotationZ();
        own.Scale = _transform->LocalScale();
    } else {
        RecordChain();
    }
    return awake;
}

}  // namespace eng
