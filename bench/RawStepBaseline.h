// The baseline of the frame benchmarks: a bare Box2D world with the game's bodies (a copy of the
// game's own world, or the glass and the spheres in play built anew), stepped interleaved with
// the game's frames, and the per-step times of both.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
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

// Every broad-phase proxy of a world, as Box2D keeps them: fixture, child and fat bounds.
inline std::vector<const b2FixtureProxy*> Proxies(const b2World& world) {
    struct Collect {
        const b2BroadPhase* Phase;
        std::vector<const b2FixtureProxy*> Found;
        bool QueryCallback(int32 id) {
            Found.push_back(static_cast<const b2FixtureProxy*>(Phase->GetUserData(id)));
            return true;
        }
    };
    const b2BroadPhase& phase = world.GetContactManager().m_broadPhase;
    Collect collect{&phase, {}};
    const float far = 1e6f;
    phase.Query(&collect, b2AABB{{-far, -far}, {far, far}});
    return collect.Found;
}

// The bodies of a world and of its copy, and their fixtures, side by side: a copy lists them in
// the same order as its source.
struct Counterparts {
    std::vector<std::pair<b2Body*, b2Body*>> Bodies;
    std::map<const b2Fixture*, const b2Fixture*> Fixtures;  // the copy's to the source's

    Counterparts(b2World& source, b2World& copy) {
        b2Body* to = copy.GetBodyList();
        for (b2Body* from = source.GetBodyList(); from != nullptr && to != nullptr;
             from = from->GetNext(), to = to->GetNext()) {
            Bodies.emplace_back(from, to);
            const b2Fixture* g = to->GetFixtureList();
            for (const b2Fixture* f = from->GetFixtureList(); f != nullptr && g != nullptr;
                 f = f->GetNext(), g = g->GetNext()) {
                Fixtures.emplace(g, f);
            }
        }
    }
};

// A bare copy of a world as it stands: every body in the order it was made (Box2D solves in that
// order), each fixture in its own order, with the same state, shapes and mass, and the same fat
// bounds in the broad phase, so that the copy finds the same contacts. No listener: Box2D alone.
// Its contacts start cold.
inline std::unique_ptr<b2World> CopyOf(b2World& source) {
    auto world = std::make_unique<b2World>(source.GetGravity());
    world->SetAllowSleeping(source.GetAllowSleeping());
    world->SetContinuousPhysics(source.GetContinuousPhysics());
    world->SetWarmStarting(source.GetWarmStarting());
    world->SetSubStepping(source.GetSubStepping());
    std::vector<b2Body*> bodies;
    for (b2Body* b = source.GetBodyList(); b != nullptr; b = b->GetNext()) {
        bodies.push_back(b);
    }
    // Box2D puts a new body or fixture at the front of its list: made from last to first.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        b2Body& from = **it;
        b2BodyDef def;
        def.type = from.GetType();
        def.position = from.GetPosition();
        def.angle = from.GetAngle();
        def.linearVelocity = from.GetLinearVelocity();
        def.angularVelocity = from.GetAngularVelocity();
        def.linearDamping = from.GetLinearDamping();
        def.angularDamping = from.GetAngularDamping();
        def.allowSleep = from.IsSleepingAllowed();
        def.awake = from.IsAwake();
        def.fixedRotation = from.IsFixedRotation();
        def.bullet = from.IsBullet();
        def.enabled = from.IsEnabled();
        def.gravityScale = from.GetGravityScale();
        b2Body* body = world->CreateBody(&def);
        std::vector<const b2Fixture*> own;
        for (const b2Fixture* f = from.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            own.push_back(f);
        }
        for (auto f = own.rbegin(); f != own.rend(); ++f) {
            b2FixtureDef fixture;
            fixture.shape = (*f)->GetShape();
            fixture.friction = (*f)->GetFriction();
            fixture.restitution = (*f)->GetRestitution();
            fixture.restitutionThreshold = (*f)->GetRestitutionThreshold();
            fixture.density = (*f)->GetDensity();
            fixture.isSensor = (*f)->IsSensor();
            fixture.filter = (*f)->GetFilterData();
            body->CreateFixture(&fixture);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            from.GetMassData(&mass);
            body->SetMassData(&mass);
        }
    }
    // Fresh proxies have tight bounds; the source's have grown with how far their bodies moved.
    // Handing the broad phase the source's bounds less its margin gives back those bounds.
    const Counterparts counterparts(source, *world);
    std::map<std::pair<const b2Fixture*, int32>, int32> sourceProxies;
    for (const b2FixtureProxy* p : Proxies(source)) {
        sourceProxies.emplace(std::make_pair(p->fixture, p->childIndex), p->proxyId);
    }
    const b2BroadPhase& sourcePhase = source.GetContactManager().m_broadPhase;
    auto& phase = const_cast<b2BroadPhase&>(world->GetContactManager().m_broadPhase);
    const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
    for (const b2FixtureProxy* p : Proxies(*world)) {
        const auto id = sourceProxies.find({counterparts.Fixtures.at(p->fixture), p->childIndex});
        if (id != sourceProxies.end()) {
            const b2AABB& fat = sourcePhase.GetFatAABB(id->second);
            phase.MoveProxy(p->proxyId, b2AABB{fat.lowerBound + margin, fat.upperBound - margin},
                            b2Vec2_zero);
        }
    }
    return world;
}

// A copy whose contacts are as warm as the source's. Box2D carries each contact's impulses from
// step to step (scaled by the ratio of the steps), but a new world's first step has no earlier one
// and drops them. So the copy takes one step, is put back where the source stands, and its
// contacts are handed the source's impulses.
inline std::unique_ptr<b2World> WarmCopyOf(b2World& source, float seconds) {
    auto world = CopyOf(source);
    world->Step(seconds, 1, 1);
    const Counterparts counterparts(source, *world);
    for (const auto& [from, to] : counterparts.Bodies) {
        to->SetTransform(from->GetPosition(), from->GetAngle());
        to->SetLinearVelocity(from->GetLinearVelocity());
        to->SetAngularVelocity(from->GetAngularVelocity());
        to->SetAwake(from->IsAwake());
    }
    std::map<std::pair<const b2Fixture*, const b2Fixture*>, b2Contact*> sourceContacts;
    for (b2Contact* c = source.GetContactList(); c != nullptr; c = c->GetNext()) {
        sourceContacts.emplace(std::make_pair(c->GetFixtureA(), c->GetFixtureB()), c);
    }
    for (b2Contact* c = world->GetContactList(); c != nullptr; c = c->GetNext()) {
        const auto found = sourceContacts.find({counterparts.Fixtures.at(c->GetFixtureA()),
                                                counterparts.Fixtures.at(c->GetFixtureB())});
        if (found == sourceContacts.end()) {
            continue;
        }
        *c->GetManifold() = *found->second->GetManifold();
    }
    return world;
}

inline int Contacts(b2World& world, bool touchingOnly) {
    int count = 0;
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
        count += !touchingOnly || c->IsTouching() ? 1 : 0;
    }
    return count;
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
