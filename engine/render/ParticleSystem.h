#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "draw/Sprite.h"
#include "render/Drawable.h"

namespace eng {

// A value drawn uniformly (with the engine's Random) between Min and Max for each particle.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
};

struct ParticleBurst {
    float Time = 0.0f;  // seconds after Play
    int Count = 10;
};

// A simple emitter. Particles are sprites simulated in world space from where they were emitted:
// start speed along a direction within the shape's arc, gravity, a tint and size that change
// linearly over their life. The emitter's world scale (x) scales emission radius, speed, size
// and gravity, so a pooled effect played at 2x scale looks twice as large.
// Play runs the timeline for Duration seconds (again and again when Looping); IsPlaying stays
// true until the timeline ended and the last particle died. Deactivating the object stops and
// clears it. Runs on scaled time unless UnscaledTime. No allocation per particle: storage for
// MaxParticles is made once.
class ParticleSystem : public Drawable {
  public:
    // Main
    float Duration = 1.0f;
    bool Looping = false;
    bool PlayOnAwake = false;  // plays whenever the object becomes active
    bool UnscaledTime = false;
    int MaxParticles = 100;
    FloatRange StartLifetime{1.0f, 1.0f};  // seconds
    FloatRange StartSpeed{2.0f, 2.0f};     // world units per second
    FloatRange StartSize{0.25f, 0.25f};    // world units (the sprite's larger side)
    FloatRange StartRotation{0.0f, 0.0f};  // degrees
    Color StartColor = Color::White();
    // World units per second squared downwards, times the physics gravity (9.81).
    float GravityModifier = 0.0f;
    // Emission
    float RateOverTime = 0.0f;  // particles per second while the timeline runs
    std::vector<ParticleBurst> Bursts;
    // Shape: a circle of this radius; directions within ArcDegrees centred on DirectionDegrees
    // (0 = +x, 90 = up).
    float ShapeRadius = 0.0f;
    float ArcDegrees = 360.0f;
    float DirectionDegrees = 90.0f;
    // Over life: the tint goes from StartColor * LifetimeStartTint to StartColor * LifetimeEndTint
    // (by default it fades out), the size from 1 to EndSizeMultiplier times its start.
    Color LifetimeStartTint = Color::White();
    Color LifetimeEndTint = Color::Clear();
    float EndSizeMultiplier = 1.0f;

    ParticleSystem() = default;

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    // Starts the timeline from 0; does nothing while it is already running.
    void Play();
    // Stops emitting; living particles finish unless clear.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return _emitting || _alive > 0; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return _alive; }
    // Seconds since Play on the timeline (wraps when looping).
    float PlaybackTime() const { return _time; }
    // Emits `count` particles at once (beyond the timeline).
    void Emit(int count);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Draw(const Camera& camera, Renderer2D& renderer) override;

  private:
    struct Particle {
        Vector2 Position;
        Vector2 Velocity;
        float Age;
        float Lifetime;
        float Size;
        float Rotation;
        float Gravity;
    };

    void EnsureStorage();
    void EmitOne();
    void RunTimeline(float from, float to, bool last);
    static float Pick(FloatRange range);

    Sprite _sprite;
    std::vector<Particle> _particles;  // the first _alive are living
    int _alive = 0;
    float _time = 0.0f;
    float _rateCarry = 0.0f;
    bool _emitting = false;
};

}  // namespace eng
