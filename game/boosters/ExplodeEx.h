#pragma once

#include "async/Task.h"
#include "boosters/SphereExtentions.h"
#include "core/Event.h"
#include "core/Object.h"

namespace eng {
class GameObject;
struct Collision2D;
}  // namespace eng

// The explosion: the carrying sphere burns while it waits and falls, never merges, and 250 ms
// after its first contact in play blows itself and every sphere within its radius away, each
// paying its score. The push starts from this object's own position (where the template lies).
class ExplodeEx : public SphereExtentions {
  public:
    static constexpr int FUSE_MS = 250;
    static constexpr float RADIUS_FACTOR = 1.4f;

    // Scale of the burning effect on the sphere, and a factor of the blast radius.
    float _scaleCoef = 1.0f;
    // Strength of the push given to the neighbours before they vanish.
    float _explodeVelocity = 1.0f;
    // The burning effect, a child of this object until it is put on the sphere.
    eng::GameObject* _particleSystem = nullptr;
    // The fiery burst shown where the sphere blew up, over the flash and sparks of the field's
    // effects; an inactive child of this object until then. May be null.
    eng::GameObject* _blast = nullptr;

    // Puts the burning effect on the sphere and arms the explosion; runs each time the sphere is
    // given a rank, and does nothing once the explosion was set off.
    bool ExecuteExtentions() override;
    // The first contact of the armed sphere sets the explosion off.
    void CheckCollision(const eng::Collision2D& contact);
    eng::Task<void> Explode();

    bool IsBurning() const;

    void OnDestroy() override;

  private:
    void StopListening();
    void DropBurning();

    // Set off once: from then on it stays inert, whatever happens to its sphere.
    bool _spent = false;
    eng::Ref<SphereView> _listened;
    eng::Event<const eng::Collision2D&>::SubscriptionId _subscription = 0;
    eng::Ref<eng::GameObject> _burning;
};
