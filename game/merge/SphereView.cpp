/*
 * Takes one sphere through its life: it is given a rank, touches others, merges into the next rank
 * and goes back to rest as an inactive, static object. SetSphere is the common way to a rank, used
 * by MergeSpheres and ForceUpdateSphere as well as from outside. Physics contacts drive
 * CheckCollision, which decides whether a pair merges and leaves the work to MergeSpheres. The
 * face animation runs beside this in coroutines that steer each other through onCollision and
 * onAnimation. Awake has to find the body first, since the other methods use it unchecked.
 */
#include "merge/SphereView.h"

#include <vector>

#include "async/Async.h"
#include "boot/TimeManager.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "merge/ISphereSession.h"
#include "merge/IDamageableBlock.h"
#include "merge/ISphereExtention.h"
#include "merge/MergeEvents.h"
#include "merge/ParticleHandler.h"
#include "persistence/PlayerRecord.h"
#include "merge/SphereCollider.h"
#include "merge/SphereData.h"
#include "physics/Collision2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"
#include "shell/audio/AudioController.h"
#include "tween/Tweens.h"

namespace {
constexpr const char* FAIL_TAG = "Finish";
}  // namespace

SphereView::~SphereView() = default;

float SphereView::Now() {
    return TimeManager::Instance != nullptr ? TimeManager::Instance->CurrentTime : 0.0f;
}

void SphereView::Awake() {
    if (auto* collider = GetComponent<SphereCollider>()) {
        collider->View = this;
        _collider = collider;
    }
    // The body and the transform are used everywhere below without further checks.
    if (_currentTransform == nullptr) {
        _currentTransform = &GetTransform();
    }
    if (_rb == nullptr) {
        _rb = GetComponent<eng::Rigidbody2D>();
    }
    MG_FAIL_COND_MSG(_rb == nullptr, "A sphere has no Rigidbody2D: " + GetGameObject().Path());
}

void SphereView::OnDestroy() {
    // The circle may be gone before the view, so the reference is tested. Clearing View keeps a
    // surviving circle from leading contacts to a dead sphere.
    if (SphereCollider* collider = _collider.Get()) {
        collider->View = nullptr;
    }
}

bool SphereView::IsActive() const {
    return GetGameObject().ActiveSelf();
}

bool SphereView::IsStatic() const {
    return _rb->Type() == eng::BodyType::Static;
}

eng::Vector3 SphereView::SavedLocalPosition() const {
    return _currentTransform->LocalPosition();
}

eng::Quaternion SphereView::SavedLocalRotation() const {
    return _currentTransform->LocalRotation();
}

// BurnTime is left alone, so a sphere that grows by merging keeps the time it had; SetBurnTime is
// a separate step. Null data changes nothing and does not run the extension either.
void SphereView::SetSphere(const ::SphereData* data, ISphereSession* gameSession, float scaleCoef) {
    if (data == nullptr) {
        eng::Log::Error("A sphere was given no catalogue entry");
        return;
    }
    if (_sphereExtention != nullptr) {
        _sphereExtention->ExecuteExtentions();
    }
    SphereData = data;
    session = gameSession;
    _isFinished = false;
    _coef = scaleCoef;
    // A rank without three faces is a catalogue error; show what there is.
    eng::SpriteRenderer* layers[] = {_sprite1, _sprite2, _sprite3};
    for (std::size_t i = 0; i < 3; ++i) {
        if (layers[i] != nullptr && i < data->Sprites.size()) {
            layers[i]->SetSprite(data->Sprites[i]);
        }
    }
    _score = data->Score;
    // Mass and drawing order follow from the rank alone, so a reused sphere of the same rank keeps
    // both. Rank 3 gives a mass of 3.2 and a sorting order of 17.
    if (data->Rank != Rank) {
        Rank = data->Rank;
        _rb->SetMass(static_cast<float>(Rank) + 0.2f);
        for (eng::SpriteRenderer* layer : layers) {
            if (layer != nullptr) {
                layer->SetSortingOrder(20 - Rank);
            }
        }
    }
    // Shrunk to nothing before the object is activated below, so it does not flash up at its
    // former size.
    _currentTransform->SetLocalScale(0.0f);
    eng::Ref<SphereView> self(this);
    eng::tweens::Scale(*_currentTransform, data->Scale * _coef, eng::tweens::Def(SCALE_SECONDS))
        .OnComplete([self] {
            // The tween can outlast the sphere, or end while the animator is switched off. If
            // onAnimation is set, a face loop is already running and no second one is started
            // here.
            SphereView* view = self.Get();
            if (view == nullptr || view->_anim == nullptr || !view->_anim->IsActiveAndEnabled()) {
                return;
            }
            view->_anim->SetBool("end", false);
            if (!view->onAnimation) {
                view->RandomAnimation().Forget();
            }
        });
    GetGameObject().SetActive(true);
}

void SphereView::SetBurnTime() {
    BurnTime = Now();
}

void SphereView::OnCollisionEnter2D(const eng::Collision2D& collision) {
    // The merge check stands before the onCollision guard: the guard only spaces out the face
    // reaction, and a new contact must be judged even while a reaction runs.
    CheckCollision(collision);
    if (onCollision) {
        return;
    }
    onCollision = true;
    if (_anim != nullptr) {
        _anim->SetTrigger("state 3");
    }
    HitReaction().Forget();
}

void SphereView::OnCollisionStay2D(const eng::Collision2D& collision) {
    CheckCollision(collision);
}

void SphereView::CheckCollision(const eng::Collision2D& collision) {
    // Runs for every touching pair on every physics step: comparisons first, work only on a merge.
    // Messages reach this view only while it is active and enabled, so its object is active.
    if (IsStatic()) {
        // This also settles a pair in which both spheres get the contact: the one handled first
        // absorbs the other and makes it static, so the other's own check ends here.
        return;
    }
    if (OnSphereCollided.HasSubscribers()) {
        OnSphereCollided.Raise(collision);
        // Read again: a listener may have changed this sphere.
        if (!GetGameObject().ActiveSelf() || IsStatic()) {
            return;
        }
    }
    // An extension takes the place of the merge rule: such a sphere only raises its contacts. The
    // test of the partner below keeps it from being absorbed by an ordinary sphere.
    if (_sphereExtention != nullptr) {
        return;
    }
    SphereView* other = SphereCollider::ViewOf(collision.OtherCollider);
    // The rank first: most touching pairs differ there, and it is read from the view alone.
    if (other == nullptr || other->Rank != Rank || other->_sphereExtention != nullptr ||
        other->IsStatic()) {
        return;
    }
    MergeSpheres(other);
    // Comes after the merge, so the reach and the damage are those of the new rank. When two top
    // spheres have left the field, the values are still those of the top rank.
    if (session != nullptr && session->IsArcade()) {
        FindDamagetObj(collision.ThisCollider, collision.OtherCollider);
    }
}

void SphereView::MergeSpheres(SphereView* view) {
    if (session == nullptr || view == nullptr) {
        eng::Log::Error("A sphere outside a session cannot merge");
        return;
    }
    Vibrate();
    ++MergeEvents::MergesMade;
    // The points are those of the rank being merged, because _score changes only in SetSphere
    // further down. In arcade no points are raised here.
    if (!session->IsArcade() && MergeEvents::OnAddPoints.HasSubscribers()) {
        MergeEvents::OnAddPoints.Raise(_score);
    }
    const ::SphereData* next = session->GetNextData(Rank);
    // The absorbed sphere goes to rest. Its transform can still be read while it is inactive, so
    // the effects below play where it lay.
    view->GetGameObject().SetActive(false);
    view->BurnTime = Now();
    view->_rb->SetType(eng::BodyType::Static);
    if (next != nullptr) {
        // The surviving sphere is changed in place: it keeps its position and body and grows anew
        // from nothing.
        SetSphere(next, session, _coef);
        PlayUpSound();
        PlayEffect(*view->_currentTransform, 0);
        return;
    }
    // Two spheres of the top rank: both leave the field.
    GetGameObject().SetActive(false);
    _rb->SetType(eng::BodyType::Static);
    AudioController::Play(SoundType::Win, 0.0f);
    PlayEffect(*view->_currentTransform, 4);
}

void SphereView::FindDamagetObj(eng::Collider2D* current, eng::Collider2D* other) {
    eng::FlowLog::Warning("Try find obj");
    if (SphereData == nullptr || current == nullptr || other == nullptr) {
        return;
    }
    // The reach follows the sphere's size: a Scale of 0.5 with a _coef of 1 gives 0.5 * 1 * 1.6 =
    // 0.8.
    const float radius = SphereData->Scale * _coef * 1.6f;
    // Main thread only: one buffer for every sphere's casts.
    static std::vector<eng::OverlapHit2D> hits;
    // Blocks are collected from both casts before one is damaged. The hit buffer is shared, so
    // damage that led to another cast would change it in the middle of the loop.
    std::vector<IDamageableBlock*> blocks;
    for (eng::Collider2D* center : {current, other}) {
        eng::Physics2D::OverlapCircleAll(center->GetTransform().Position().XY(), radius, hits);
        for (const eng::OverlapHit2D& hit : hits) {
            if (hit.Rigidbody == nullptr) {
                continue;
            }
            if (auto* block = hit.Rigidbody->GetGameObject().GetComponent<IDamageableBlock>()) {
                blocks.push_back(block);
            }
        }
    }
    if (blocks.empty()) {
        return;
    }
    for (IDamageableBlock* block : blocks) {
        block->GetDamage(static_cast<float>(Rank));
    }
    AudioController::Play(SoundType::Brick1, 0.0f);
}

// Counts from the given rank, not from the sphere's own. When there is no next rank the sphere
// stays as it is, though the first effect has already played.
void SphereView::ForceUpdateSphere(int rank) {
    if (session == nullptr) {
        return;
    }
    PlayEffect(*_currentTransform, 0);
    const ::SphereData* next = session->GetNextData(rank);
    if (next == nullptr) {
        return;
    }
    SetSphere(next, session, _coef);
    PlayUpSound();
    if (session->Particles() != nullptr) {
        session->Particles()->playParticle(*_currentTransform, 0, next->Scale * _coef);
    }
}

eng::Task<void> SphereView::ForceDeactivate(bool isDelay) {
    eng::Ref<SphereView> self(this);
    if (isDelay) {
        co_await eng::async::Delay(100, eng::TimeKind::Scaled);
        // The sphere may have been destroyed during the wait, and its members must not be touched
        // then. The same test follows the awaits in the face coroutines.
        if (!self) {
            co_return;
        }
    }
    GetGameObject().SetActive(false);
    BurnTime = Now();
    _rb->SetType(eng::BodyType::Static);
    PlayEffect(*_currentTransform, 1);
    AudioController::Play(SoundType::Up2, -0.3f);
    Vibrate();
}

void SphereView::OnTriggerStay2D(eng::Collider2D& other) {
    if (_rb->Type() == eng::BodyType::Static || !other.GetGameObject().CompareTag(FAIL_TAG)) {
        return;
    }
    // With a BurnTime of 10.0 the area ignores the sphere at 11.9 and counts it from 12.0 on.
    // Nothing here remembers that the event was raised, so listeners can get it again while the
    // touch lasts.
    if (Now() - BurnTime >= FAIL_SECONDS && session != nullptr &&
        MergeEvents::OnGameOver.HasSubscribers()) {
        MergeEvents::OnGameOver.Raise(session->SphereMode());
    }
}

void SphereView::SetState2(bool drag) {
    if (_anim == nullptr) {
        return;
    }
    if (drag) {
        _anim->SetTrigger("state 2");
    }
    _anim->SetBool("drag", drag);
}

void SphereView::SetLoseSprite() {
    if (_anim == nullptr) {
        return;
    }
    _anim->SetBool("end", true);
    _anim->SetTrigger("state 3");
}

// Keeps onCollision set for about 1.1 s, in which further hits start no second reaction. After
// that it waits about another second before it restarts the face loop.
eng::Task<void> SphereView::HitReaction() {
    eng::Ref<SphereView> self(this);
    co_await eng::async::Delay(100, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    co_await eng::async::NextFrame();
    if (!self) {
        co_return;
    }
    co_await eng::async::Delay(1000, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    onCollision = false;
    // A loop that was in the middle of a wait has not seen the hit and carries on by itself, so
    // none is started.
    if (onAnimation) {
        co_return;
    }
    co_await eng::async::NextFrame();
    if (!self) {
        co_return;
    }
    co_await eng::async::Delay(1000, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    RandomAnimation().Forget();
}

eng::Task<void> SphereView::RandomAnimation() {
    eng::Ref<SphereView> self(this);
    // A loop rather than awaiting itself again, so a long game does not stack frames.
    while (true) {
        // Stays true through the waits, which tells SetSphere and HitReaction that a loop is
        // alive. One round shows state 2 for about 1 to 3 s, then state 1 for about 5 to 9 s.
        onAnimation = true;
        if (_isFinished || onCollision) {
            onAnimation = false;
            co_return;
        }
        // A static sphere is pooled or waiting: the loop keeps its rhythm but does not start state
        // 2.
        if (_anim != nullptr && !IsStatic()) {
            _anim->SetTrigger("state 2");
            _anim->SetBool("drag", true);
        }
        co_await eng::async::NextFrame();
        if (!self) {
            co_return;
        }
        co_await eng::async::Delay(eng::CosmeticRandom::Range(1000, 3000), eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
        if (_anim != nullptr) {
            _anim->SetBool("drag", false);
            _anim->SetTrigger("state 1");
        }
        co_await eng::async::NextFrame();
        if (!self) {
            co_return;
        }
        co_await eng::async::Delay(eng::CosmeticRandom::Range(5000, 9000), eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
        if (onCollision) {
            onAnimation = false;
            co_return;
        }
    }
}

void SphereView::PlayEffect(eng::Transform& at, int id) const {
    if (session != nullptr && session->Particles() != nullptr) {
        session->Particles()->playParticle(at, id);
    }
}

void SphereView::PlayUpSound() {
    AudioController::Play(eng::CosmeticRandom::Range(0, 2) == 0 ? SoundType::Up : SoundType::Up2,
                          0.0f);
}

void SphereView::Vibrate() {
    PlayerRecord::Pop();
}
