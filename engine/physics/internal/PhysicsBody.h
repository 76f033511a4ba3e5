#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

class b2Body;
class b2Fixture;
struct b2BodyDef;

namespace eng {

class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

// Internal to the physics module. The simulation body behind a Rigidbody2D, or behind a collider
// that has none (a static body of its own), and its pose sync with the owner's transform. Owned
// by that component; inert once the PhysicsWorld is gone.
class PhysicsBody {
  public:
    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);

    // Created disabled, at the transform's pose.
    PhysicsBody(PhysicsWorld& world, Transform& transform, Rigidbody2D* rigidbody, b2BodyDef& def);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Null once the world is gone.
    b2Body* Native() const;
    PhysicsWorld* World() const { return _world.Get(); }
    Rigidbody2D* Owner() const { return _rigidbody; }
    bool IsEnabled() const { return _slot != NO_SLOT; }

    // Enabling takes the transform's pose and wakes the body; disabling wakes what touched it.
    void SetEnabled(bool enabled);

    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    const std::vector<Collider2D*>& Colliders() const { return _colliders; }

    // Wakes the bodies touching this one (only those touching `fixture` when given).
    void WakeNeighbours(const b2Fixture* fixture = nullptr) const;

    // Takes a pose or scale the game gave the transform; `force` takes the pose even if unchanged.
    void PullFromTransform(bool force = false);
    // After a step, for a body that was awake before it or is now (`awake`): writes a moved
    // body's pose to the transform; returns whether it is awake and can move.
    bool PushToTransform(bool awake);

  private:
    friend class PhysicsWorld;

    // The local pose of the transform and of each of its parents, as last synced.
    struct ChainLink {
        const Transform* Link;
        Vector3 Position;
        float Rotation;
        Vector3 Scale;
    };
    // True when no transform from ours to the root changed (or was re-parented) since the last
    // RecordChain: the world pose is then the one synced, and reading it again is skipped.
    bool ChainUnchanged() const;
    void RecordChain();

    Ref<PhysicsWorld> _world;
    b2Body* _native = nullptr;
    Transform* _transform;
    Rigidbody2D* _rigidbody;
    std::vector<Collider2D*> _colliders;
    std::span<const ChainLink> Chain() const;
    // Most objects sit a few levels deep: their links live in the body itself, read on every
    // step without a further indirection. Deeper chains use the vector.
    static constexpr std::size_t INLINE_LINKS = 6;
    std::array<ChainLink, INLINE_LINKS> _inlineLinks{};
    std::vector<ChainLink> _deepLinks;
    std::size_t _linkCount = 0;  // 0: nothing recorded yet
    Vector2 _position{};         // the transform's world pose as last taken or written
    float _rotation = 0.0f;
    Vector2 _scale{1.0f, 1.0f};
    std::size_t _slot = NO_SLOT;  // index in the world's active list
    bool _badPoseLogged = false;
};

}  // namespace eng
