#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FrameSystem.h"
#include "core/Math.h"
#include "core/Object.h"

class b2Body;
class b2World;

namespace eng {

class ContactDispatcher;
class PhysicsBody;
class Transform;
struct OverlapHit2D;

// Defaults suit a glass of about 80 spheres in world units (1 unit is about 100 px).
struct PhysicsWorldDef {
    Vector2 Gravity{0.0f, -9.81f};  // units per second squared
    int VelocityIterations = 8;
    int PositionIterations = 3;
    // Buffers are reserved for this many bodies and touching collider pairs up front, so that
    // steps of a field this size never allocate.
    std::size_t ExpectedBodies = 128;
    std::size_t ExpectedContacts = 512;
};

// The 2D simulation as a frame system: add it to the World after creating it and before creating
// bodies. The latest created one is current; components use the current one.
//
// Each fixed step (after the components' FixedUpdate; none while the time scale is 0):
//   1. poses and scales the game gave transforms since the last step are taken over by the bodies;
//   2. the simulation steps;
//   3. dynamic and kinematic bodies that moved write their pose to their transforms;
//   4. the contact and trigger messages of the step, and of contacts that ended since the last
//      one, are delivered: for each contact to side A's components in component order, then to
//      side B's. Handlers run outside the simulation and may retype, disable, move, create or
//      destroy bodies and objects at once; what they change is seen by the next delivery.
//
// Delivery rules (Component.h has the callbacks):
// - A message reaches only an active object whose collider is enabled and whose body is
//   simulated; this is checked again before each component, since an earlier handler may have
//   changed it.
// - Enter once when two colliders start touching; stay on every later step while they touch,
//   except while neither body is awake (both asleep, or one asleep and the other static); exit
//   when they part or when either collider or body is disabled, destroyed or retyped. Trigger
//   stays go out on every step of an overlap, asleep or not. An exit goes to each side still able
//   to receive it and is dropped when the other collider was destroyed before delivery (there is
//   nothing left to name).
// - A message goes only to the components that override its handler.
// - Colliders that touch through several pieces (edge segments) count as one contact.
// - A body that is disabled, destroyed, retyped, moved through its transform or shrunk wakes
//   everything touching it, so nothing is left resting on a body that is gone.
class PhysicsWorld : public FrameSystem, public Object {
  public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    static bool HasCurrent();

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    void OnFixedStep(float fixedDelta) override;

    // Moves bodies to where the game put their transforms and refits colliders to changed scales.
    // Runs before every step and every query; call it only to force the same at another time.
    void SyncTransforms();

    // Every collider overlapping the circle, triggers included, nearest first (Physics2D.h).
    // Clears `out` first; returns the number of hits.
    std::size_t OverlapCircle(Vector2 center, float radius, std::vector<OverlapHit2D>& out);

    // Steps run so far.
    std::int64_t StepCount() const { return _stepCount; }

    // The underlying simulation, for debug drawing and benchmarks. Do not create or destroy
    // bodies through it.
    b2World& Native() { return *_world; }
    // Whether any enabled body that can move is awake (and so may move on the next step).
    bool HasAwakeBodies() const;

    // Makes the simulation anew with the bodies there are, in the order they were created, each
    // with its pose, velocities, mass and flags as they are: what the simulation keeps of its
    // history (the order of its lists, its tree of bounds, its free slots) is gone, so that the
    // steps after it depend only on the bodies. Between steps only; no message is sent, and pairs
    // still touching begin again on the next step.
    void Rebuild();
    // Bodies there are, enabled or not.
    std::size_t BodyCount() const { return _bodies.size(); }

  private:
    friend class Collider2D;
    friend class PhysicsBody;

    ContactDispatcher& Contacts() { return *_contacts; }
    void Activate(PhysicsBody& body);
    void Deactivate(PhysicsBody& body);
    void Register(PhysicsBody& body) { _bodies.push_back(&body); }
    void Unregister(PhysicsBody& body);
    // Whether some active body sits below another one's transform, so that writing a pose after
    // a step moves another body's chain.
    bool AnyBodyBelowAnother();

    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactDispatcher> _contacts;
    std::vector<PhysicsBody*> _active;  // bodies taking part in the simulation
    std::vector<PhysicsBody*> _bodies;  // every body, in the order they were created
    // Beside each active body: its simulation body and whether it was awake after the last step
    // (or when it joined). The step's awake checks read only these and the simulation bodies, so
    // a sleeping pile costs a flag test per body. Between steps a body is only ever woken by a
    // call that restarts its sleep clock, and such a body cannot fall asleep in the next step:
    // the record of the last step tells which bodies may fall asleep in this one.
    struct AwakeCheck {
        b2Body* Native;
        bool WasAwake;
    };
    std::vector<AwakeCheck> _awake;
    int _velocityIterations;
    int _positionIterations;
    std::uint64_t _posesSeen = ~std::uint64_t{0};
    // AnyBodyBelowAnother's answer, good while no body came or went and nothing was re-parented.
    bool _nested = false;
    bool _nestingKnown = false;
    std::uint64_t _nestingReparents = 0;
    std::vector<const Transform*> _bodyTransforms;  // scratch, sorted
    std::int64_t _stepCount = 0;
    PhysicsWorld* _previous = nullptr;
};

}  // namespace eng
