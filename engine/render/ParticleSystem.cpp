/*
 * Simulates and draws a pool of sprite particles. Play starts a timeline that LateUpdate advances:
 * it first ages and moves the living particles, then emits what the bursts and the rate call for
 * in the elapsed stretch. The first _alive slots of _particles are the living ones, in emission
 * order, and Draw reads just those. With nothing alive and nothing emitting, the late update rests
 * until Play or Emit wakes it.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "draw/Renderer2D.h"
#include "render/Camera.h"

namespace eng {
namespace {

constexpr float GRAVITY = 9.81f;
// The looping branch of LateUpdate subtracts the duration until the time fits; a zero duration
// would never let it end.
constexpr float MIN_DURATION = 0.01f;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Lerp(Color a, Color b, float t) {
    return {math::Lerp(a.r, b.r, t), math::Lerp(a.g, b.g, t), math::Lerp(a.b, b.b, t),
            math::Lerp(a.a, b.a, t)};
}

}  // namespace

// A range with equal ends returns its value without drawing a random number.
float ParticleSystem::Pick(FloatRange range) {
    return range.Min == range.Max ? range.Min : CosmeticRandom::Range(range.Min, range.Max);
}

// Storage grows to MaxParticles and never shrinks, so raising the limit takes effect at the next
// Play or Emit.
void ParticleSystem::EnsureStorage() {
    const auto capacity = static_cast<std::size_t>(std::max(MaxParticles, 0));
    if (_particles.size() < capacity) {
        _particles.resize(capacity);
    }
}

void ParticleSystem::Play() {
    // Playing while already emitting does not restart the timeline; after a Stop it begins again
    // from zero.
    if (_emitting) {
        return;
    }
    EnsureStorage();
    _emitting = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
    SetLateUpdateResting(false);
}

// Without clear, particles already alive live out their time.
void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    _alive = 0;
}

void ParticleSystem::Emit(int count) {
    EnsureStorage();
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
    // Emit also works while the system is not playing, so it has to wake the late update itself.
    if (_alive > 0) {
        SetLateUpdateResting(false);
    }
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::EmitOne() {
    // When the pool is full the new particle is dropped; living ones are not replaced. The storage
    // size also bounds the index below.
    if (_alive >= std::min(MaxParticles, static_cast<int>(_particles.size()))) {
        return;
    }
    const Transform& t = GetTransform();
    const float scale = std::fabs(t.LossyScale().x);
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    const float radius = ShapeRadius * scale * std::sqrt(CosmeticRandom::Value());
    const float spot = CosmeticRandom::Range(0.0f, 2.0f * math::PI);
    const float direction = (DirectionDegrees + t.RotationZ() +
                             CosmeticRandom::Range(-ArcDegrees * 0.5f, ArcDegrees * 0.5f)) *
                            math::DEG2RAD;
    const float speed = Pick(StartSpeed) * scale;
    Particle& p = _particles[static_cast<std::size_t>(_alive++)];
    p.Position = t.Position().XY() + Vector2{std::cos(spot), std::sin(spot)} * radius;
    p.Velocity = Vector2{std::cos(direction), std::sin(direction)} * speed;
    p.Age = 0.0f;
    // The floor keeps the division by Lifetime in Draw away from zero.
    p.Lifetime = std::max(Pick(StartLifetime), 1e-3f);
    p.Size = Pick(StartSize) * scale;
    p.Rotation = Pick(StartRotation);
    p.Gravity = GravityModifier * GRAVITY * scale;
}

void ParticleSystem::RunTimeline(float from, float to, bool last) {
    // Bursts fire when the timeline passes their time: [from, to), closed at the very end.
    for (const ParticleBurst& burst : Bursts) {
        if (burst.Time >= from && (burst.Time < to || (last && burst.Time <= to))) {
            Emit(burst.Count);
        }
    }
    // The fraction is carried between frames: at 10 per second and 0.016 s frames, 0.16 builds up
    // each frame, the seventh reaches 1.12, one particle is emitted and 0.12 stays.
    _rateCarry += RateOverTime * std::max(to - from, 0.0f);
    const auto count = static_cast<int>(std::floor(_rateCarry));
    _rateCarry -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::LateUpdate() {
    const float dt = UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Age and move; keep the living in emission order so that overlaps do not flicker.
    int kept = 0;
    for (int i = 0; i < _alive; ++i) {
        Particle p = _particles[static_cast<std::size_t>(i)];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            continue;
        }
        p.Velocity.y -= p.Gravity * dt;
        p.Position += p.Velocity * dt;
        // kept never passes i, so this overwrites only slots already read.
        _particles[static_cast<std::size_t>(kept++)] = p;
    }
    _alive = kept;

    if (!_emitting) {
        if (_alive == 0) {
            // Nothing to age and nothing to emit until Play or Emit: the frame loop goes by.
            SetLateUpdateResting(true);
        }
        return;
    }
    const float duration = std::max(Duration, MIN_DURATION);
    float from = _time;
    float to = _time + dt;
    if (Looping) {
        // With a duration of 1, a step from 0.9 to 1.2 runs 0.9 to 1, then 0 to 0.2, so bursts on
        // both sides of the wrap fire.
        while (to >= duration) {
            RunTimeline(from, duration, false);
            from = 0.0f;
            to -= duration;
        }
        RunTimeline(from, to, false);
        _time = to;
    } else {
        const bool last = to >= duration;
        RunTimeline(from, std::min(to, duration), last);
        _time = std::min(to, duration);
        // A one-shot run stops emitting here; later updates age the remaining particles and then
        // rest.
        _emitting = !last;
    }
}

void ParticleSystem::Draw(const Camera& camera, Renderer2D& renderer) {
    if (_alive == 0 || !_sprite.IsValid()) {
        return;
    }
    const float ppu = camera.PixelsPerUnit();
    // Size is the length of the longer side: a 64 by 32 sprite gets aspects 1 and 0.5.
    const float longest = static_cast<float>(std::max(_sprite.Width, _sprite.Height));
    const float aspectX = static_cast<float>(_sprite.Width) / longest;
    const float aspectY = static_cast<float>(_sprite.Height) / longest;
    for (int i = 0; i < _alive; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        // Stays below 1, because LateUpdate drops a particle once its age reaches its lifetime.
        const float life = p.Age / p.Lifetime;
        const Color tint = Multiply(StartColor, Lerp(LifetimeStartTint, LifetimeEndTint, life));
        if (tint.a <= 0.0f) {
            continue;
        }
        const float size = p.Size * math::Lerp(1.0f, EndSizeMultiplier, life) * ppu;
        const float w = size * aspectX;
        const float h = size * aspectY;
        const Vector2 at = camera.WorldToScreenPoint(p.Position);
        renderer.DrawSprite(_sprite, {at.x - w * 0.5f, at.y - h * 0.5f, w, h}, tint, p.Rotation,
                            {0.5f, 0.5f});
    }
}

}  // namespace eng
