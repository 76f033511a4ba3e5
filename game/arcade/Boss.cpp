/*
 * Moves a boss in and out of the field and shows its damage through an animator layer. Configure
 * must come first in each boss level: it resets the position and hands the hit points to the
 * block. From then on the block's hit event drives UpdateBossState, and HideBoss plays the defeat
 * and the exit.
 */
#include "arcade/Boss.h"

#include "arcade/ArcadeBlock.h"
#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "render/Animator.h"
#include "tween/Tweens.h"

void Boss::Awake() {
    if (_thisTransform == nullptr) {
        _thisTransform = &GetTransform();
    }
    // The block carries the boss's hit points and the animator shows its damage: both are used
    // below without further checks.
    MG_FAIL_COND_MSG(_currentArcadeBlock == nullptr || _currentAnimator == nullptr,
                     "A boss needs its block and its animator: " + GetGameObject().Path());
}

void Boss::OnDestroy() {
    // The block is the boss's child and may already be gone when the scene is torn down.
    if (ArcadeBlock* block = _listenedBlock.Get()) {
        block->OnDamaget.Unsubscribe(this, &Boss::UpdateBossState);
    }
}

// Falls back to the component's own transform, so it also works before Awake has filled the field.
eng::Transform& Boss::Own() {
    return _thisTransform != nullptr ? *_thisTransform : GetTransform();
}

int Boss::BossHP() const {
    return _currentArcadeBlock->CurrentHp();
}

void Boss::Configure(int HP) {
    eng::Transform& own = Own();
    // Stops a move left from an earlier level, which would otherwise compete with the entry.
    eng::tweens::Kill(own);
    own.SetLocalPosition({0.0f, OFFSCREEN_Y, 0.0f});
    GetGameObject().SetActive(true);
    // Clears the damage look of an earlier fight.
    _currentAnimator->SetLayerWeight(1, 0.0f);
    eng::tweens::LocalMove(own, {0.0f, 0.0f, 0.0f},
                           eng::tweens::Def(ENTRY_SECONDS, eng::Ease::OutBack));
    _baseHP = HP;
    _currentArcadeBlock->SetBossData(HP);
    // One subscription, however many boss levels this boss plays.
    if (_listenedBlock.Get() != _currentArcadeBlock) {
        _currentArcadeBlock->OnDamaget.Subscribe(this, &Boss::UpdateBossState);
        _listenedBlock = _currentArcadeBlock;
    }
}

// The block raises its event before it takes the damage, so the weight shows the points before
// this hit. With 100 points and hits of 30, the first hit gives 0 and the second 0.3.
void Boss::UpdateBossState() {
    if (_baseHP == 0) {
        return;
    }
    const float weight = 1.0f - static_cast<float>(BossHP()) / static_cast<float>(_baseHP);
    _currentAnimator->SetLayerWeight(1, weight);
}

// Finishes once the exit move has started, not when the boss is out of view; the clean-up runs in
// the tween's completion.
eng::Task<void> Boss::HideBoss() {
    eng::Ref<Boss> self(this);
    if (_vfx != nullptr) {
        _vfx->SetActive(true);
    }
    if (_rays != nullptr) {
        eng::TweenDef spin = eng::tweens::Def(RAYS_TURN_SECONDS, eng::Ease::Linear);
        // Repeats without end, so the exit has to kill it.
        spin.Loops = -1;
        eng::tweens::Kill(*_rays);
        _rays->SetLocalRotationZ(0.0f);
        eng::tweens::RotateZ(*_rays, 360.0f, spin);
    }
    co_await eng::async::Delay(DEFEAT_WAIT_MS, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    eng::Tween exit = eng::tweens::LocalMove(Own(), {0.0f, OFFSCREEN_Y, 0.0f},
                                             eng::tweens::Def(EXIT_SECONDS, eng::Ease::Linear));
    // The boss may be destroyed while the tween runs, so it is reached through the reference.
    exit.OnComplete([self] {
        if (Boss* boss = self.Get()) {
            if (boss->_vfx != nullptr) {
                boss->_vfx->SetActive(false);
            }
            if (boss->_rays != nullptr) {
                eng::tweens::Kill(*boss->_rays);
            }
            boss->GetGameObject().SetActive(false);
        }
    });
    _currentArcadeBlock->GetGameObject().SetActive(false);
}
