// The arcade's costs: generating and placing a level from its seed (once per level start, in
// one frame), and one arcade frame with a full wall and 80 spheres in play against the bare
// Box2D step of the same bodies, interleaved in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "arcade/ArcadeAssets.h"
#include "arcade/ArcadeBlock.h"
#include "arcade/ArcadeMode.h"
#include "arcade/CustomGrid.h"
#include "arcade/GameArcade.h"
#include "arcade/TestBlockGenerator.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "core/World.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "merge/BaseGameConfig.h"
#include "merge/PoolHolder.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"
#include "support/FieldHarness.h"
#include "tween/Tweens.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SPHERES = 80;
constexpr float STEP = 0.02f;

// Ranks of one size, so no two spheres ever merge and the pile stays at 80.
BaseGameConfig BenchCatalogue() {
    BaseGameConfig config;
    for (int rank = 0; rank < SPHERES + 1; ++rank) {
        config.Spheres.emplace_back(0.75f, rank, 2 * (rank + 1));
    }
    return config;
}

struct Arcade {
    std::unique_ptr<field_testing::FieldHarness> Field;
    ArcadeMode::Parts Parts;
};

Arcade Build(const BaseGameConfig* config) {
    eng::Log::Configure("", false);
    Arcade arcade;
    field_testing::FieldHarnessDef def;
    def.StartGame = false;
    arcade.Field = std::make_unique<field_testing::FieldHarness>(def);
    arcade.Field->StopDrawing();
    eng::GameObject* canvas = arcade.Field->World().Find("Canvas");
    arcade.Parts = ArcadeMode::Build(nullptr, canvas, {});
    ArcadeMode::AddTo(arcade.Field->Control(), arcade.Parts);
    if (config != nullptr) {
        arcade.Parts.Session->_config = config;
    }
    return arcade;
}

void BM_GenerateAndPlaceLevel(benchmark::State& state) {
    Arcade arcade = Build(nullptr);
    TestBlockGenerator& generator = *arcade.Parts.Generator;
    CustomGrid& grid = *arcade.Parts.Grid;
    std::string error;
    const std::vector<int> seeds = *ArcadeAssets::LoadSeeds(error);
    std::size_t next = 0;
    std::size_t blocks = 0;
    for (auto _ : state) {
        const int seed = seeds[next++ % seeds.size()];
        GenerateData data = generator.GenerateBloks(seed, 500);
        grid.Configure(data.Blocks);
        if (data.WindowData) {
            grid.SetWindow(*data.WindowData);
        }
        blocks += data.Blocks.size();
    }
    state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenerateAndPlaceLevel)->Unit(benchmark::kMicrosecond);

// The seeded arithmetic alone.
void BM_GenerateLayout(benchmark::State& state) {
    std::string error;
    const std::vector<PatternData> patterns = *ArcadeAssets::LoadPatterns(error);
    int seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TestBlockGenerator::Layout(
            patterns, seed++, 500, TestBlockGenerator::DEFAULT_PATTERNS_MAX_COUNT));
    }
}
BENCHMARK(BM_GenerateLayout)->Unit(benchmark::kMicrosecond);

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

// The glass, the wall and the spheres as bare Box2D bodies, in the field's current state.
std::unique_ptr<b2World> Replica(Arcade& arcade) {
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
    for (const eng::Ref<ArcadeBlock>& ref : arcade.Parts.Session->CurrentBlocks) {
        if (const ArcadeBlock* block = ref.Get()) {
            const eng::Vector3 p = block->GetTransform().Position();
            Box(*world, {p.x, p.y}, {0.55f, 0.34f}, false);
        }
    }
    const eng::Rigidbody2DDef bodyDef = FieldPhysics::SphereBody();
    for (SphereView* view : arcade.Parts.Session->pool->GetAllActiveObjects()) {
        if (view->IsStatic()) {
            continue;
        }
        const eng::Rigidbody2D& rb = *view->_rb;
        b2BodyDef def2;
        def2.type = b2_dynamicBody;
        def2.position = {rb.Position().x, rb.Position().y};
        def2.linearVelocity = {rb.Velocity().x, rb.Velocity().y};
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
        b2MassData mass{rb.Mass(), {0.0f, 0.0f}, 0.5f * rb.Mass() * circle.m_radius * circle.m_radius};
        body->SetMassData(&mass);
    }
    return world;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A level whose wall fills all 48 cells, and 80 spheres settled on it.
void BM_ArcadeFrameVsRawStep_FullWall(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    double game = 0.0;
    double raw = 0.0;
    std::int64_t frames = 0;
    std::vector<double> gameSteps;
    std::vector<double> rawSteps;
    std::size_t blocks = 0;
    constexpr int STEPS = 200;
    for (auto _ : state) {
        state.PauseTiming();
        Arcade arcade = Build(&config);
        GameArcade& session = *arcade.Parts.Session;
        session.SetLevel(0, false);
        SessionsControl::OnStartSession.Raise(GameType::Arcade);
        arcade.Field->Advance(0.3);
        // A full wall: the inverted empty combination.
        session._grid->Clear();
        const LevelLayout full = TestBlockGenerator::FinishLayout(CellGrid(8, 6), 48000);
        session.CurrentBlocks.clear();
        for (const BlockData& cell : full.Blocks) {
            eng::GameObject* object =
                eng::Resources::Instantiate(session._blockGenerator->_pfbs.front(), &session._grid->GetGameObject());
            auto* block = object->GetComponent<ArcadeBlock>();
            block->SetData(cell);
            session.CurrentBlocks.emplace_back(block);
        }
        session._grid->Configure(session.CurrentBlocks);
        for (int i = 0; i < SPHERES; ++i) {
            SphereView* view = session.pool->GetObject();
            eng::Transform& t = view->GetTransform();
            t.SetParent(&session.pool->GetTransform(), false);
            const float x = -4.2f + 0.7f * static_cast<float>(i % 13) + (i / 13 % 2 == 0 ? 0.0f : 0.2f);
            t.SetPosition({x, -2.4f + 0.72f * static_cast<float>(i / 13), 0.0f});
            view->SetSphere(session.GetNextData(i - 1), &session, session.scaleCoef);
            eng::tweens::Kill(t, true);
            view->_rb->SetType(eng::BodyType::Dynamic);
            view->_rb->SetMass(static_cast<float>(i % 11) + 0.2f);
            view->SetBurnTime();
        }
        arcade.Field->Advance(8.0);
        blocks = session.CurrentBlocks.size();
        auto replica = Replica(arcade);
        state.ResumeTiming();
        double iterationGame = 0.0;
        for (int i = 0; i < STEPS; ++i) {
            Clock::time_point a = Clock::now();
            arcade.Field->World().Step(STEP);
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
        frames += STEPS;
        state.SetIterationTime(iterationGame);
        state.PauseTiming();
        replica.reset();
        arcade.Field.reset();
        state.ResumeTiming();
    }
    state.counters["game_us"] = 1e6 * game / static_cast<double>(frames);
    state.counters["raw_us"] = 1e6 * raw / static_cast<double>(frames);
    state.counters["ratio"] = raw > 0.0 ? game / raw : 0.0;
    const double gameMedian = Median(gameSteps);
    const double rawMedian = Median(rawSteps);
    state.counters["median_ratio"] = rawMedian > 0.0 ? gameMedian / rawMedian : 0.0;
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_ArcadeFrameVsRawStep_FullWall)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
