#pragma once

#include "async/Task.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Object.h"
#include "persistence/ISavedSphere.h"

namespace eng {
class Animator;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
struct Collision2D;
}  // namespace eng
class ISphereSession;
class ISphereExtention;
class SphereCollider;
class SphereData;

// One sphere on the field: a circle body, three face layers and a face animator. It is pooled
// (inactive, static), waiting at the spawn point (active, static) or in play (active, dynamic);
// it is never destroyed during play.
class SphereView : public eng::Component, public ISavedSphere {
  public:
    // In play at least this long, a sphere touching the "Finish" area loses the game.
    static constexpr float FAIL_SECONDS = 2.0f;
    static constexpr float SCALE_SECONDS = 0.25f;

    eng::Transform* _currentTransform = nullptr;
    eng::Rigidbody2D* _rb = nullptr;
    eng::Animator* _anim = nullptr;
    eng::SpriteRenderer* _sprite1 = nullptr;
    eng::SpriteRenderer* _sprite2 = nullptr;
    eng::SpriteRenderer* _sprite3 = nullptr;
    // Attached special behaviour, or null.
    ISphereExtention* _sphereExtention = nullptr;
    bool _isFinished = false;
    bool onAnimation = false;
    bool onCollision = false;
    int Rank = 0;
    int maxRank = 10;
    ISphereSession* session = nullptr;
    float _coef = 0.0f;
    // Game-clock seconds when the sphere was last put in play or removed.
    float BurnTime = 0.0f;
    // The catalogue entry in use (the shared catalogue outlives every sphere).
    const ::SphereData* SphereData = nullptr;
    // Every contact while in play, before the merge check (extensions listen).
    eng::Event<const eng::Collision2D&> OnSphereCollided;

    // The game clock (TimeManager), 0 before it booted.
    static float Now();

    ~SphereView() override;

    // Gives the sphere a rank and shows it: grows from nothing to the rank's size over 0.25 s,
    // then starts the idle face loop. Runs an attached extension first.
    void SetSphere(const ::SphereData* data, ISphereSession* gameSession, float scaleCoef);
    void SetBurnTime();
    // Turns the sphere into the rank after `rank` where it lies (boosters).
    void ForceUpdateSphere(int rank);
    // Removes the sphere from play with the removal effect, after 100 ms of scaled time when
    // isDelay.
    eng::Task<void> ForceDeactivate(bool isDelay);
    // This sphere absorbs `view`: points, the next rank here, or both leave at the top rank.
    void MergeSpheres(SphereView* view);
    // The merge rule for one contact of this sphere (runs in the physics message phase).
    void CheckCollision(const eng::Collision2D& collision);
    // Arcade: damages the blocks around both merged spheres.
    void FindDamagetObj(eng::Collider2D* current, eng::Collider2D* other);
    void SetState2(bool drag);
    void SetLoseSprite();
    // The idle face loop; one per sphere (guarded by onAnimation).
    eng::Task<void> RandomAnimation();

    int Score() const { return _score; }
    bool IsActive() const;
    bool IsStatic() const;

    int SavedRank() const override { return Rank; }
    bool SavedBodyIsStatic() const override { return IsStatic(); }
    eng::Vector3 SavedLocalPosition() const override;
    eng::Quaternion SavedLocalRotation() const override;

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    // The merge check reads who touches, never where.
    static constexpr bool READS_CONTACT_POINTS = false;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;
    void OnTriggerStay2D(eng::Collider2D& other) override;

  private:
    eng::Task<void> HitReaction();
    void PlayEffect(eng::Transform& at, int id) const;
    static void PlayUpSound();
    static void Vibrate();

    int _score = -1;
    eng::Ref<SphereCollider> _collider;
};
