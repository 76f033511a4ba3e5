#pragma once

#include "async/Task.h"
#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng
class ArcadeBlock;

// A boss figure of the boss levels: slides in, carries the level's hit points in its own block,
// shows its damage on animator layer 1, and leaves with an effect when beaten.
class Boss : public eng::Component {
  public:
    static constexpr int DEFEAT_WAIT_MS = 2000;
    static constexpr float ENTRY_SECONDS = 0.5f;
    static constexpr float EXIT_SECONDS = 1.0f;
    // Where the boss waits below the glass, in the field's units (600 reference pixels).
    static constexpr float OFFSCREEN_Y = -6.0f;

    // Its own transform when left empty.
    eng::Transform* _thisTransform = nullptr;
    eng::Animator* _currentAnimator = nullptr;
    ArcadeBlock* _currentArcadeBlock = nullptr;
    eng::GameObject* _vfx = nullptr;
    // The rays behind the figure in the defeat effect: they turn only while it shows, so a boss
    // waiting for its level keeps no tween running.
    eng::Transform* _rays = nullptr;
    static constexpr float RAYS_TURN_SECONDS = 4.0f;
    int _id = 0;

    int ID() const { return _id; }
    int BossHP() const;
    int BaseHP() const { return _baseHP; }

    // Brings the boss in with HP hit points.
    void Configure(int HP);
    // Damage state: layer 1's weight is the share of hit points lost before this hit.
    void UpdateBossState();
    // The defeat effect, 2 s, then the slide out (1 s); the block goes at once.
    eng::Task<void> HideBoss();

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Transform& Own();

    int _baseHP = 0;
    eng::Ref<ArcadeBlock> _listenedBlock;
};
