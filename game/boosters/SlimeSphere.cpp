/*
 * Drives a body that swallows spheres on contact until its slots run out. Configure fills the slot
 * queue and starts the arming delay; after that both collision callbacks go through TryEat, which
 * lets one sphere at a time into StartEatSphere. Each swallow uses up the front slot and records
 * the sphere in _views. The swallow that finds the queue empty after its pause starts
 * DestroyThisBooster, which hands the spheres back to the pool's container and removes the slime.
 */
#include "boosters/SlimeSphere.h"

#include "async/Async.h"
#include "common/SoundType.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "merge/BaseSession.h"
#include "merge/MergeEvents.h"
#include "merge/ParticleHandler.h"
#include "persistence/PlayerRecord.h"
#include "merge/SphereCollider.h"
#include "merge/SphereView.h"
#include "physics/Collision2D.h"
#include "physics/Rigidbody2D.h"
#include "shell/audio/AudioController.h"
#include "tween/Tweens.h"

namespace {
constexpr int SLIME_EFFECT = 3;
}  // namespace

void SlimeSphere::Configure(eng::Transform& pool, ParticleHandler* particleHandler) {
    _pool = &pool;
    _particleHandler = particleHandler;
    // The queue is a copy that gets used up, while _positions stays whole and SlotCount keeps
    // giving the full number.
    transforms.assign(_positions.begin(), _positions.end());
    Arm().Forget();
}

eng::Task<void> SlimeSphere::Arm() {
    eng::Ref<SlimeSphere> self(this);
    co_await eng::async::Delay(ARM_DELAY_MS, eng::TimeKind::Scaled);
    if (self) {
        _isConfigured = true;
    }
}

void SlimeSphere::OnCollisionEnter2D(const eng::Collision2D& collision) {
    SphereView* view = SphereCollider::ViewOf(collision.OtherCollider);
    if (view != nullptr && view->IsActive()) {
        TryEat(view);
    }
}

void SlimeSphere::OnCollisionStay2D(const eng::Collision2D& collision) {
    // Needed besides the enter callback: a sphere that first touched the slime while it was arming
    // or busy is still in contact later, and is picked up here once TryEat accepts it.
    TryEat(SphereCollider::ViewOf(collision.OtherCollider));
}

void SlimeSphere::TryEat(SphereView* view) {
    if (view == nullptr || !_isConfigured || _eatProcess || _isDeleted) {
        return;
    }
    // Only spheres in play: the next waiting sphere appears at the spawn point while the slime
    // may still touch it, and a swallowed one would leave the spawn point empty.
    if (!view->IsActive() || view->IsStatic()) {
        return;
    }
    StartEatSphere(view).Forget();
}

eng::Task<void> SlimeSphere::StartEatSphere(SphereView* view) {
    if (view == nullptr || transforms.empty()) {
        co_return;
    }
    eng::Ref<SlimeSphere> self(this);
    // Set before the pause, so TryEat turns away other contacts until this swallow is over.
    _eatProcess = true;
    view->_rb->SetSimulated(false);
    view->_rb->SetType(eng::BodyType::Static);
    eng::Transform* slot = transforms.front();
    transforms.pop_front();
    PlayerRecord::Pop();

    eng::Transform& t = view->GetTransform();
    eng::tweens::Scale(t, _range, eng::tweens::Def(SWALLOW_SECONDS));
    t.SetParent(slot, true);
    // Local zero is the slot's own position, so the sphere ends up in the slot and moves along
    // with the slime.
    eng::tweens::LocalMove(t, {0.0f, 0.0f, 0.0f}, eng::tweens::Def(SWALLOW_SECONDS));

    // A sphere worth 70 pays 210, or 70 / 7 = 10 at the top rank. A sphere without a session
    // counts as outside the arcade and pays too.
    if (view->session == nullptr || !view->session->IsArcade()) {
        // The top rank cannot grow any further, so swallowing it pays only a little.
        const int points = view->Rank == view->maxRank ? view->Score() / 7 : view->Score() * 3;
        if (MergeEvents::OnAddPoints.HasSubscribers()) {
            MergeEvents::OnAddPoints.Raise(points);
        }
    }
    _views.push_back(view);
    AudioController::Play(SoundType::Slime, 0.0f);
    if (_particleHandler != nullptr) {
        _particleHandler->playParticle(t, SLIME_EFFECT);
    }

    // The pause of 1000 ms outlasts the 0.5 second tweens, so the last sphere has settled in its
    // slot before the slime starts to vanish.
    co_await eng::async::Delay(SWALLOW_PAUSE_MS, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    if (_rb != nullptr) {
        _rb->AddForce({0.0f, 1.0f});
    }
    if (transforms.empty()) {
        DestroyThisBooster().Forget();
    }
    if (MergeEvents::OnForceSaveRuntime.HasSubscribers()) {
        MergeEvents::OnForceSaveRuntime.Raise();
    }
    _eatProcess = false;
}

eng::Task<void> SlimeSphere::DestroyThisBooster() {
    eng::Ref<SlimeSphere> self(this);
    // From here on TryEat refuses every sphere, even after StartEatSphere clears _eatProcess, so
    // nothing is swallowed while the slime shrinks.
    _isDeleted = true;
    for (SphereView* view : _views) {
        // Switched off before the simulation is turned back on, so the sphere does not start
        // colliding again from inside the slime.
        view->GetGameObject().SetActive(false);
        view->_rb->SetSimulated(true);
        // The spheres leave their slots before the slime's object is destroyed, so they are no
        // longer its children by then.
        if (_pool != nullptr) {
            view->GetTransform().SetParent(_pool, true);
        }
    }
    _views.clear();
    if (_particleHandler != nullptr) {
        _particleHandler->playParticle(GetTransform(), SLIME_EFFECT);
    }
    // The sound is drawn from CosmeticRandom, apart from the eng::Random that the boosters use for
    // their picks.
    AudioController::Play(eng::CosmeticRandom::Range(0, 2) == 0 ? SoundType::Up : SoundType::Up2,
                          0.0f);
    co_await eng::tweens::Scale(GetTransform(), 0.0f, eng::tweens::Def(SWALLOW_SECONDS));
    if (self) {
        eng::GameObject::Destroy(&GetGameObject());
    }
}
