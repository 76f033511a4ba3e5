#pragma once

#include <deque>
#include <vector>

#include "async/Task.h"
#include "merge/ICustomSphere.h"

namespace eng {
class Rigidbody2D;
class Transform;
struct Collision2D;
}  // namespace eng
class ParticleHandler;
class SphereView;

// The slime: a body dropped from the spawn point in place of a sphere. Armed 200 ms after its
// drop, it swallows the spheres it touches one at a time (each shrinks into the next free slot
// and pays three times its score, a seventh of it at the top rank, outside the arcade), and
// once every slot is used it shrinks away with what it swallowed and destroys its object.
class SlimeSphere : public ICustomSphere {
  public:
    static constexpr int ARM_DELAY_MS = 200;
    static constexpr float SWALLOW_SECONDS = 0.5f;
    static constexpr int SWALLOW_PAUSE_MS = 1000;

    eng::Rigidbody2D* _rb = nullptr;
    // Local scale of a swallowed sphere inside its slot.
    float _range = 0.5f;
    // The slots, in filling order.
    std::vector<eng::Transform*> _positions;

    eng::Rigidbody2D* Body() override { return _rb; }
    // Called by the drop: remembers the field's sphere container and the effect player, frees
    // every slot and arms itself 200 ms (scaled) later.
    void Configure(eng::Transform& pool, ParticleHandler* particleHandler) override;
    // Swallows one sphere: it leaves the simulation at once; the slime is ready for the next one
    // about a second later.
    eng::Task<void> StartEatSphere(SphereView* view);
    // Lets the swallowed spheres go back to the pool as removed, then shrinks and destroys the
    // slime. Its object is gone when the task ends.
    eng::Task<void> DestroyThisBooster();

    int SwallowedCount() const override { return static_cast<int>(_views.size()); }
    int SlotCount() const { return static_cast<int>(_positions.size()); }
    bool IsConfigured() const { return _isConfigured; }

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;

  private:
    eng::Task<void> Arm();
    void TryEat(SphereView* view);

    ParticleHandler* _particleHandler = nullptr;
    eng::Transform* _pool = nullptr;
    std::vector<SphereView*> _views;
    std::deque<eng::Transform*> transforms;
    bool _eatProcess = false;
    bool _isConfigured = false;
    bool _isDeleted = false;
};
