/*
 * Turns a sphere into a bomb with a short fuse. ExecuteExtentions puts the burning effect on the
 * sphere and subscribes to its collisions; the first contact goes through CheckCollision to
 * Explode, which waits, collects the bodies in range, plays the effects, then pays for and removes
 * each sphere it accepts. _activated marks the armed state and _spent blocks arming again, so one
 * instance explodes at most once.
 */
#include "boosters/ExplodeEx.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "async/Async.h"
#include "common/SoundType.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "merge/BaseSession.h"
#include "merge/MergeEvents.h"
#include "merge/ParticleHandler.h"
#include "merge/SphereCollider.h"
#include "merge/SphereData.h"
#include "merge/SphereView.h"
#include "physics/Collision2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "shell/audio/AudioController.h"

namespace {

constexpr int FLASH_EFFECT = 0;
constexpr int BLAST_EFFECT = 2;

void PayPoints(int points) {
    if (MergeEvents::OnAddPoints.HasSubscribers()) {
        MergeEvents::OnAddPoints.Raise(points);
    }
}

std::string VectorText(eng::Vector2 v) {
    char text[48];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return text;
}

}  // namespace

bool ExplodeEx::ExecuteExtentions() {
    if (_view == nullptr || _spent) {
        return false;
    }
    if (_particleSystem != nullptr && !_burning) {
        _burning = _particleSystem;
    }
    // Once it hangs on the sphere, the effect no longer belongs to this object, so DropBurning has
    // to destroy it explicitly.
    if (eng::GameObject* burning = _burning.Get()) {
        eng::Transform& t = burning->GetTransform();
        t.SetParent(&_view->GetTransform(), false);
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
        t.SetLocalScale(_scaleCoef);
        burning->SetActive(true);
    }
    eng::FlowLog::Error("Execute explode");
    _activated = true;
    // A sphere given a new rank while armed runs this again: one listener is enough.
    if (_listened.Get() != _view) {
        StopListening();
        _listened = _view;
        _subscription = _view->OnSphereCollided.Subscribe(
            [this](const eng::Collision2D& contact) { CheckCollision(contact); });
    }
    return true;
}

bool ExplodeEx::IsBurning() const {
    const eng::GameObject* burning = _burning.Get();
    return burning != nullptr && burning->ActiveSelf();
}

void ExplodeEx::CheckCollision(const eng::Collision2D&) {
    if (!_activated) {
        return;
    }
    // Unsubscribing before the fuse starts keeps further contacts during the wait from reaching
    // this object.
    StopListening();
    Explode().Forget();
}

void ExplodeEx::StopListening() {
    // The Ref gives null for a sphere that is already destroyed, which then needs no
    // unsubscribing. The fields are cleared either way, so a repeated call finds nothing to do.
    if (SphereView* view = _listened.Get()) {
        view->OnSphereCollided.Unsubscribe(_subscription);
    }
    _listened = nullptr;
    _subscription = 0;
}

void ExplodeEx::DropBurning() {
    if (eng::GameObject* burning = _burning.Get()) {
        eng::GameObject::Destroy(burning);
    }
    _burning = nullptr;
    _particleSystem = nullptr;
}

void ExplodeEx::OnDestroy() {
    StopListening();
    // The burning effect sits on the sphere, which lives on in the pool.
    DropBurning();
}

eng::Task<void> ExplodeEx::Explode() {
    if (!_activated) {
        co_return;
    }
    // Both flags change before the wait: a second call during the fuse returns at the check above,
    // and a new rank given to the sphere meanwhile cannot arm it again.
    _activated = false;
    _spent = true;
    eng::Ref<ExplodeEx> self(this);
    eng::Ref<SphereView> carrierRef(_view);
    co_await eng::async::Delay(FUSE_MS, eng::TimeKind::Scaled);
    SphereView* carrier = carrierRef.Get();
    // This object or the sphere may be gone after the wait, so both are checked before a member is
    // used. In that case there is no blast and no points are paid.
    if (!self || carrier == nullptr || carrier->SphereData == nullptr) {
        co_return;
    }
    const float scale = carrier->SphereData->Scale;
    // With Scale 2, _coef 0.5 and _scaleCoef 1 the radius is 2 * 0.5 * 1 * 1.4 = 1.4.
    const float radius = scale * carrier->_coef * _scaleCoef * RADIUS_FACTOR;
    const eng::Vector2 at = carrier->GetTransform().Position().XY();
    // The hits are collected once, before any sphere is pushed or removed, so the changes made in
    // the loop do not alter who is caught.
    const std::vector<eng::OverlapHit2D> hits = eng::Physics2D::CircleCastAll(at, radius);
    eng::FlowLog::Error("Spheres to explode " + std::to_string(hits.size()));

    DropBurning();
    if (carrier->session != nullptr && carrier->session->Particles() != nullptr) {
        ParticleHandler& particles = *carrier->session->Particles();
        particles.playParticle(carrier->GetTransform(), BLAST_EFFECT, scale);
        particles.playParticle(carrier->GetTransform(), FLASH_EFFECT, scale);
    }
    AudioController::Play(SoundType::BlowUp, 0.0f);
    if (_blast != nullptr) {
        eng::Transform& t = _blast->GetTransform();
        t.SetPosition(carrier->GetTransform().Position());
        // The burst is sized by the sphere alone, without the _scaleCoef and RADIUS_FACTOR that
        // also enter the hit radius.
        t.SetLocalScale(scale * carrier->_coef);
        _blast->SetActive(true);
    }

    const eng::Vector2 origin = GetTransform().Position().XY();
    for (const eng::OverlapHit2D& hit : hits) {
        // Static bodies are passed over entirely: no points, no push, no removal.
        if (hit.Rigidbody == nullptr || hit.Rigidbody->Type() == eng::BodyType::Static) {
            continue;
        }
        SphereView* view = SphereCollider::ViewOf(hit.Collider);
        if (view == nullptr) {
            continue;
        }
        PayPoints(view->Score());
        // The carrier pays its score like the others but gets no push, so it leaves before a
        // direction is worked out.
        if (view == carrier) {
            view->ForceDeactivate(false).Forget();
            continue;
        }
        eng::Vector2 d = view->GetTransform().Position().XY() - origin;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A sphere lying exactly on the origin has no direction. The zero vector avoids dividing
        // by zero and leaves it without a push.
        d = length > 0.0f ? eng::Vector2{d.x / length, d.y / length} : eng::Vector2{0.0f, 0.0f};
        eng::FlowLog::Error("Direction " + VectorText(d));
        // The rotation's degrees are taken as radians: the push comes out turned by that much.
        float a = std::fmod(view->GetTransform().RotationZ(), 360.0f);
        // fmod keeps the sign of its input: a rotation of -450 gives -90, which becomes 270 here.
        if (a < 0.0f) {
            a += 360.0f;
        }
        // The strength grows with the mass, so light and heavy spheres gain the same speed. With
        // _explodeVelocity 4 and mass 2 the impulse is 4 * 1 = 4, a change of speed of 4 / 2 = 2,
        // half of _explodeVelocity.
        const float strength = _explodeVelocity * (hit.Rigidbody->Mass() * 0.5f);
        const eng::Vector2 push{(d.x * std::cos(a) - d.y * std::sin(a)) * strength,
                                (d.x * std::sin(a) + d.y * std::cos(a)) * strength};
        hit.Rigidbody->AddImpulse(push);
        view->ForceDeactivate(true).Forget();
    }
}
