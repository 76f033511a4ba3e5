// One frame of the endless game with 80 spheres in play (headless, nothing drawn), against the
// bare Box2D step of the same bodies, interleaved in the same run; and the cost of the saves the
// game makes while it plays.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "merge/BaseGameConfig.h"
#include "merge/GameSession.h"
#include "merge/PoolHolder.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "physics/Rigidbody2D.h"
#include "support/FieldHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SPHERES = 80;
constexpr float STEP = 0.02f;

// Eighty ranks of one size, so the pile stays at 80 spheres: no two of them ever merge, yet every
// contact runs the full merge check (a rank comparison that fails).
BaseGameConfig BenchCatalogue() {
    BaseGameConfig config;
    for (int rank = 0; rank < SPHERES + 1; ++rank) {
        config.Spheres.emplace_back(0.75f, rank, 2 * (rank + 1));
    }
    return config;
}

b2Body* Box(b2World& world, b2Vec2 center, b2Vec2 half, bool sensor) {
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

// The same glass and spheres as bare Box2D bodies, in the field's current state.
std::unique_ptr<b2World> Replica(field_testing::FieldHarness& field) {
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
    const eng::Rigidbody2DDef bodyDef = FieldPhysics::SphereBody();
    for (SphereView* view : field.Session().pool->GetAllActiveObjects()) {
        const eng::Rigidbody2D& rb = *view->_rb;
        b2BodyDef def2;
        def2.type = view->IsStatic() ? b2_staticBody : b2_dynamicBody;
        def2.position = {rb.Position().x, rb.Position().y};
        def2.angle = rb.Rotation() * eng::math::DEG2RAD;
        def2.linearVelocity = {rb.Velocity().x, rb.Velocity().y};
        def2.angularVelocity = rb.AngularVelocity() * eng::math::DEG2RAD;
        def2.linearDamping = bodyDef.LinearDamping;
        def2.angularDamping = bodyDef.AngularDamping;
        b2Body* body = world->CreateBody(&def2);
        b2CircleShape circle;
        circle.m_radius = FieldLayout::SPHERE_RADIUS * view->GetTransform().LossyScale().x;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = FieldPhysics::SphereMaterial().Friction;
        fixture.restitution = FieldPhysics::SphereMaterial().Bounciness;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        if (!view->IsStatic()) {
            b2MassData mass{
                rb.Mass(), {0.0f, 0.0f}, 0.5f * rb.Mass() * circle.m_radius * circle.m_radius};
            body->SetMassData(&mass);
        }
    }
    return world;
}

// The endless field with 80 spheres in play: in a loose grid, settled into a pile or falling.
std::unique_ptr<field_testing::FieldHarness> Field(const BaseGameConfig& config, bool settled) {
    eng::Log::Configure("", false);
    field_testing::FieldHarnessDef def;
    def.Config = &config;
    auto field = std::make_unique<field_testing::FieldHarness>(def);
    field->StopDrawing();
    const float bottom = settled ? -6.8f : -1.0f;
    for (int i = 0; i < SPHERES; ++i) {
        const float x = -4.2f + 0.7f * static_cast<float>(i % 13) + (i / 13 % 2 == 0 ? 0.0f : 0.2f);
        const float y = bottom + 0.72f * static_cast<float>(i / 13);
        SphereView* view = field->Place(i, {x, y});
        // The real game's masses: a rank from 0 to 10, plus 0.2.
        view->_rb->SetMass(static_cast<float>(i % 11) + 0.2f);
    }
    if (settled) {
        field->Advance(12.0);
    }
    return field;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each iteration: `steps` game frames of one physics step and, interleaved, `steps` bare steps.
// The reported time is the game frame's; raw_us and ratio compare.
enum class Pile { Falling, Settled, Asleep };

void FrameVsRawStep(benchmark::State& state, Pile pile, int steps) {
    const bool settled = pile != Pile::Falling;
    const BaseGameConfig config = BenchCatalogue();
    double game = 0.0;
    double raw = 0.0;
    std::int64_t frames = 0;
    // Per-step times as well: the machine may be shared, and a median shrugs off the steps
    // another process interrupted.
    std::vector<double> gameSteps;
    std::vector<double> rawSteps;
    gameSteps.reserve(static_cast<std::size_t>(steps) * 16);
    rawSteps.reserve(static_cast<std::size_t>(steps) * 16);
    std::size_t inPlay = 0;
    std::size_t awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = Field(config, settled);
        if (pile == Pile::Asleep) {
            // A pile at rest that Box2D has put to sleep; contact messages still go out every step.
            for (SphereView* view : field->InPlay()) {
                view->_rb->NativeBody()->SetAwake(false);
            }
        }
        auto replica = Replica(*field);
        if (pile == Pile::Asleep) {
            for (b2Body* body = replica->GetBodyList(); body != nullptr; body = body->GetNext()) {
                body->SetAwake(false);
            }
        }
        inPlay = field->InPlay().size();
        awake = 0;
        for (SphereView* view : field->InPlay()) {
            awake += view->_rb->IsAwake() ? 1 : 0;
        }
        state.ResumeTiming();
        double iterationGame = 0.0;
        for (int i = 0; i < steps; ++i) {
            Clock::time_point a = Clock::now();
            field->World().Step(STEP);
            Clock::time_point b = Clock::now();
            replica->Step(STEP, FieldPhysics::WorldDef().VelocityIterations,
                          FieldPhysics::WorldDef().PositionIterations);
            Clock::time_point c = Clock::now();
            iterationGame += Seconds(b - a);
            raw += Seconds(c - b);
            gameSteps.push_back(Seconds(b - a));
            rawSteps.push_back(Seconds(c - b));
        }
        game += iterationGame;
        frames += steps;
        state.SetIterationTime(iterationGame);
        state.PauseTiming();
        field.reset();
        replica.reset();
        state.ResumeTiming();
    }
    state.counters["game_us"] = 1e6 * game / static_cast<double>(frames);
    state.counters["raw_us"] = 1e6 * raw / static_cast<double>(frames);
    state.counters["ratio"] = raw > 0.0 ? game / raw : 0.0;
    const double gameMedian = Median(gameSteps);
    const double rawMedian = Median(rawSteps);
    state.counters["median_game_us"] = 1e6 * gameMedian;
    state.counters["median_raw_us"] = 1e6 * rawMedian;
    state.counters["median_ratio"] = rawMedian > 0.0 ? gameMedian / rawMedian : 0.0;
    state.counters["spheres"] = static_cast<double>(inPlay);
    state.counters["awake"] = static_cast<double>(awake);
}

// Settled: resting but still solved (a pile of mixed masses that never falls asleep).
void BM_FrameVsRawStep_SettledPile(benchmark::State& state) {
    FrameVsRawStep(state, Pile::Settled, 250);
}
void BM_FrameVsRawStep_FallingPile(benchmark::State& state) {
    FrameVsRawStep(state, Pile::Falling, 150);
}
void BM_FrameVsRawStep_SleepingPile(benchmark::State& state) {
    FrameVsRawStep(state, Pile::Asleep, 250);
}
BENCHMARK(BM_FrameVsRawStep_SettledPile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
BENCHMARK(BM_FrameVsRawStep_FallingPile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
BENCHMARK(BM_FrameVsRawStep_SleepingPile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

// The record written after every merge (local store only).
void BM_LocalSaveForceSave(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    auto field = Field(config, true);
    for (auto _ : state) {
        LocalSave::instance->ForceSave(false);
    }
}
BENCHMARK(BM_LocalSaveForceSave)->Unit(benchmark::kMicrosecond);

// The field of 80 spheres written 500 ms after every drop.
void BM_SaveField80(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    auto field = Field(config, true);
    for (auto _ : state) {
        field->Session().ForceSaveRuntimeSpheres();
    }
}
BENCHMARK(BM_SaveField80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
