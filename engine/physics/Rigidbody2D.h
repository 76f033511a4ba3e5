#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Math.h"

class b2Body;

namespace eng {

class PhysicsBody;

enum class BodyType {
    Static,     // never moves by itself; moved only through its transform
    Kinematic,  // moves by its velocity only; pushes dynamic bodies, is never pushed
    Dynamic,    // fully simulated
};

struct Rigidbody2DDef {
    BodyType Type = BodyType::Dynamic;
    float Mass = 1.0f;  // set directly, whatever the collider sizes; at least 0.0001
    float GravityScale = 1.0f;
    float LinearDamping = 0.0f;
    float AngularDamping = 0.05f;
    bool FixedRotation = false;
    bool Simulated = true;  // off: no motion, no contacts, not found by queries
    bool SleepingAllowed = true;
    bool Continuous = false;  // sweeps against other moving bodies too (costly; for fast bodies)
    Vector2 Velocity{};       // units per second
    float AngularVelocity = 0.0f;  // degrees per second, counter-clockwise
};

// A physics body driving its object's transform. The colliders on the same object belong to it.
// Created with the object's first activation, enabled and disabled with the object (re-enabled at
// the transform's current pose), destroyed with the object. Settings made before the object was
// first active are kept and applied then.
class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(const Rigidbody2DDef& def = {});
    ~Rigidbody2D() override;

    BodyType Type() const { return _def.Type; }
    // Takes the transform's pose first. Making a body static stops it and wakes what rested on
    // it; contacts end and begin again as the new type touches.
    void SetType(BodyType type);

    float Mass() const { return _def.Mass; }
    void SetMass(float mass);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return _def.GravityScale; }
    void SetGravityScale(float scale);

    bool IsSimulated() const { return _def.Simulated; }
    void SetSimulated(bool simulated);

    // A force acting through the centre over the next step. Dynamic, simulated bodies only.
    void AddForce(Vector2 force);
    // An impulse through the centre: the velocity changes at once. Dynamic, simulated bodies only.
    void AddImpulse(Vector2 impulse);

    bool IsAwake() const;
    void WakeUp();

    // The body's world pose (the transform's until the body exists).
    Vector2 Position() const;
    float Rotation() const;  // degrees

    // For debug drawing and benchmarks; null until the object was first active.
    b2Body* NativeBody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Collider2D;

    PhysicsBody* Body() const { return _body.get(); }
    // Mass is ours, not the shapes': re-applied after every change of shape or type.
    void RefreshMass();
    bool CanPush() const;

    Rigidbody2DDef _def;
    std::unique_ptr<PhysicsBody> _body;
};

}  // namespace eng
