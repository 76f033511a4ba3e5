/*
 * Keeps a body's settings in _def and carries them over to a simulation body once there is one.
 * Awake creates that body, hands it to the object's colliders and then sets the mass; enabling and
 * disabling switch it on and off, and OnDestroy releases it. Setters record the value in _def
 * before touching the native body, so they work without one. Velocity and pose are read from the
 * native body, with _def or the transform as the fallback. Angles are degrees here and radians in
 * the simulation.
 */
#include "physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/PhysicsBody.h"

namespace eng {
namespace {
constexpr float MIN_MASS = 0.0001f;

b2BodyType ToNativeType(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}
}  // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) : _def(def) {
    _def.Mass = std::max(_def.Mass, MIN_MASS);
}

// Defined here because the header only declares PhysicsBody, and unique_ptr needs the full type to
// delete it.
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::Awake() {
    // Where asserts are compiled out, this logs and leaves _body null; the other methods check for
    // that and fall back to _def or do nothing.
    if (!PhysicsWorld::HasCurrent()) {
        assert(false &&
               "create an eng::PhysicsWorld and add it to the World before creating bodies");
        Log::Error("Physics: no PhysicsWorld for the body of '" + GetGameObject().Path() + "'");
        return;
    }
    b2BodyDef def;
    def.type = ToNativeType(_def.Type);
    if (_def.Type != BodyType::Static) {
        def.linearVelocity = ToB2(_def.Velocity);
        def.angularVelocity = _def.AngularVelocity * math::DEG2RAD;
    }
    def.linearDamping = _def.LinearDamping;
    def.angularDamping = _def.AngularDamping;
    def.allowSleep = _def.SleepingAllowed;
    def.fixedRotation = _def.FixedRotation;
    def.bullet = _def.Continuous;
    def.gravityScale = _def.GravityScale;
    // Simulated is not part of the native definition; OnEnable applies it.
    _body = std::make_unique<PhysicsBody>(PhysicsWorld::Current(), GetTransform(), this, def);
    // Colliders woken before us made static bodies of their own: bring them over.
    GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* collider = dynamic_cast<Collider2D*>(object.ComponentAt(i))) {
            collider->AdoptBody(*this);
        }
    }
    RefreshMass();
}

void Rigidbody2D::OnEnable() {
    if (_body != nullptr) {
        _body->SetEnabled(_def.Simulated);
    }
}

void Rigidbody2D::OnDisable() {
    if (_body != nullptr) {
        _body->SetEnabled(false);
    }
}

void Rigidbody2D::OnDestroy() {
    _body.reset();
}

void Rigidbody2D::SetType(BodyType type) {
    if (_def.Type == type) {
        return;
    }
    _def.Type = type;
    if (type == BodyType::Static) {
        _def.Velocity = {};
        _def.AngularVelocity = 0.0f;
    }
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr) {
        return;
    }
    // Order matters: the neighbours are woken while the contacts with them still exist, because
    // the native SetType below destroys those contacts.
    _body->PullFromTransform(true);
    _body->WakeNeighbours();
    native->SetType(ToNativeType(type));  // ends this body's contacts
    // The native SetType recomputes the mass from the shapes, so ours has to be put back.
    RefreshMass();
}

void Rigidbody2D::SetMass(float mass) {
    _def.Mass = std::max(mass, MIN_MASS);
    RefreshMass();
}

void Rigidbody2D::RefreshMass() {
    b2Body* native = _body != nullptr ? _body->Native() : nullptr;
    if (native == nullptr || native->GetType() != b2_dynamicBody) {
        return;
    }
    // Let the shapes give the centre and the spread of the inertia, then scale to our mass.
    native->ResetMassData();
    b2MassData data;
    native->GetMassData(&data);
    // Inertia grows in proportion to mass: shapes giving mass 2 and inertia 4, with our mass at 6,
    // make the ratio 3 and the inertia 12. Shapes without mass give ratio 0, so the inertia is 0
    // while our mass still applies.
    float ratio = data.mass > 0.0f ? _def.Mass / data.mass : 0.0f;
    data.mass = _def.Mass;
    data.I *= ratio;
    native->SetMassData(&data);
}

Vector2 Rigidbody2D::Velocity() const {
    b2Body* native = NativeBody();
    return native != nullptr ? FromB2(native->GetLinearVelocity()) : _def.Velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    // Dropped, not stored: a later switch to another type does not bring this velocity back.
    if (_def.Type == BodyType::Static) {
        return;
    }
    _def.Velocity = velocity;
    if (b2Body* native = NativeBody()) {
        native->SetLinearVelocity(ToB2(velocity));
    }
}

float Rigidbody2D::AngularVelocity() const {
    b2Body* native = NativeBody();
    return native != nullptr ? native->GetAngularVelocity() * math::RAD2DEG : _def.AngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_def.Type == BodyType::Static) {
        return;
    }
    _def.AngularVelocity = degreesPerSecond;
    if (b2Body* native = NativeBody()) {
        native->SetAngularVelocity(degreesPerSecond * math::DEG2RAD);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    _def.GravityScale = scale;
    if (b2Body* native = NativeBody()) {
        native->SetGravityScale(scale);
        // A sleeping body is not integrated, so it would ignore the new gravity until something
        // else woke it.
        native->SetAwake(true);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _def.Simulated = simulated;
    // On an inactive object only the setting changes; OnEnable applies it later.
    if (_body != nullptr && IsActiveAndEnabled()) {
        _body->SetEnabled(simulated);
    }
}

// Forces and impulses that fail this test are lost, not kept for later as a velocity is.
bool Rigidbody2D::CanPush() const {
    b2Body* native = NativeBody();
    return native != nullptr && _body->IsEnabled() && native->GetType() == b2_dynamicBody;
}

void Rigidbody2D::AddForce(Vector2 force) {
    if (CanPush()) {
        NativeBody()->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (CanPush()) {
        NativeBody()->ApplyLinearImpulseToCenter(ToB2(impulse), true);
    }
}

bool Rigidbody2D::IsAwake() const {
    b2Body* native = NativeBody();
    return native != nullptr && _body->IsEnabled() && native->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* native = NativeBody()) {
        native->SetAwake(true);
    }
}

Vector2 Rigidbody2D::Position() const {
    b2Body* native = NativeBody();
    return native != nullptr ? FromB2(native->GetPosition()) : GetTransform().Position().XY();
}

float Rigidbody2D::Rotation() const {
    b2Body* native = NativeBody();
    // The native angle counts whole turns: two full turns read as 720 degrees.
    return native != nullptr ? native->GetAngle() * math::RAD2DEG : GetTransform().RotationZ();
}

b2Body* Rigidbody2D::NativeBody() const {
    return _body != nullptr ? _body->Native() : nullptr;
}

}  // namespace eng
