// The baseline of the frame benchmarks: the glass and the spheres in play as bare Box2D bodies,
// stepped interleaved with the game's frames, and the per-step times of both.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"

namespace raw_step {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline b2Body* Box(b2World& world, b2Vec2 center, b2Vec2 half, bool sensor) {
    b2BodyDef def;
    def.position = center;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    fixture.friction = FieldPhysics::GlassMaterial().Friction;
    body->CreateFixture(&fixture);
    return body;
}

// A world with the field's gravity and the glass: both walls, the floor and the rim's sensor.
inline std::unique_ptr<b2World> Glass() {
    const eng::PhysicsWorldDef def = FieldPhysics::WorldDef();
    auto world = std::make_unique<b2World>(b2Vec2(def.Gravity.x, def.Gravity.y));
    using L = FieldLayout;
    const float w = L::GLASS_HALF_WIDTH;
    const float t = L::WALL_THICKNESS;
    const float wallTop = L::ZONE_TOP_Y + 2.0f;
    const float wallMid = (wallTop + L::FLOOR_Y - t) * 0.5f;
    const float wallHalf = (wallTop - L::FLOOR_Y + t) * 0.5f;
    Box(*world, {-w - t * 0.5f, wallMid}, {t * 0.5f, wallHalf}, false);
    Box(*world, {w + t * 0.5f, wallMid}, {t * 0.5f, wallHalf}, false);
    Box(*world, {0.0f, L::FLOOR_Y - t * 0.5f}, {w + t, t * 0.5f}, false);
    Box(*world, {0.0f, (L::RIM_Y + L::ZONE_TOP_Y) * 0.5f}, {w, (L::ZONE_TOP_Y - L::RIM_Y) * 0.5f},
        true);
    return world;
}

// One sphere as a bare body in its current state: place, turn, speed, size and mass.
inline void AddSphere(b2World& world, const SphereView& view) {
    const eng::Rigidbody2DDef bodyDef = FieldPhysics::SphereBody();
    const eng::Rigidbody2D& rb = *view._rb;
    b2BodyDef def;
    def.type = view.IsStatic() ? b2_staticBody : b2_dynamicBody;
    def.position = {rb.Position().x, rb.Position().y};
    def.angle = rb.Rotation() * eng::math::DEG2RAD;
    def.linearVelocity = {rb.Velocity().x, rb.Velocity().y};
    def.angularVelocity = rb.AngularVelocity() * eng::math::DEG2RAD;
    def.linearDamping = bodyDef.LinearDamping;
    def.angularDamping = bodyDef.AngularDamping;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = FieldLayout::SPHERE_RADIUS * view.GetTransform().LossyScale().x;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = FieldPhysics::SphereMaterial().Friction;
    fixture.restitution = FieldPhysics::SphereMaterial().Bounciness;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    if (!view.IsStatic()) {
        b2MassData mass{
            rb.Mass(), {0.0f, 0.0f}, 0.5f * rb.Mass() * circle.m_radius * circle.m_radius};
        body->SetMassData(&mass);
    }
}

inline void Step(b2World& world, float seconds) {
    world.Step(seconds, FieldPhysics::WorldDef().VelocityIterations,
               FieldPhysics::WorldDef().PositionIterations);
}

// The times of game frames and bare steps taken in turns. Per-step times as well: the machine may
// be shared, and a median shrugs off the steps another process interrupted.
class FrameVsRaw {
  public:
    explicit FrameVsRaw(std::size_t expectedSteps) {
        _gameSteps.reserve(expectedSteps);
        _rawSteps.reserve(expectedSteps);
    }

    // One game frame, then one bare step; returns the game frame's time.
    template <class GameFrame>
    double Time(GameFrame&& frame, b2World& replica, float seconds) {
        Clock::time_point a = Clock::now();
        frame();
        Clock::time_point b = Clock::now();
        Step(replica, seconds);
        Clock::time_point c = Clock::now();
        _game += Seconds(b - a);
        _raw += Seconds(c - b);
        _gameSteps.push_back(Seconds(b - a));
        _rawSteps.push_back(Seconds(c - b));
        ++_frames;
        return Seconds(b - a);
    }

    // game_us, raw_us and ratio are means; median_* the per-step medians.
    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(std::max<std::int64_t>(_frames, 1));
        state.counters["game_us"] = 1e6 * _game / frames;
        state.counters["raw_us"] = 1e6 * _raw / frames;
        state.counters["ratio"] = _raw > 0.0 ? _game / _raw : 0.0;
        const double gameMedian = Median(_gameSteps);
        const double rawMedian = Median(_rawSteps);
        state.counters["median_game_us"] = 1e6 * gameMedian;
        state.counters["median_raw_us"] = 1e6 * rawMedian;
        state.counters["median_ratio"] = rawMedian > 0.0 ? gameMedian / rawMedian : 0.0;
    }

  private:
    double _game = 0.0;
    double _raw = 0.0;
    std::int64_t _frames = 0;
    std::vector<double> _gameSteps;
    std::vector<double> _rawSteps;
};

}  // namespace raw_step
