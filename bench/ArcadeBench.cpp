// The arcade's costs: generating and placing a level from its seed (once per level start, in
// one frame), and one arcade frame with a full wall and 80 spheres in play against the bare
// Box2D step of a copy of the game's own world, interleaved in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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
#include "merge/BaseGameConfig.h"
#include "merge/PoolHolder.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"
#include "support/FieldHarness.h"
#include "tween/Tweens.h"

#include "RawStepBaseline.h"

namespace {

// Shared by the catalogue's size and the placing loop, so raising it adds ranks along with
// spheres.
constexpr int SPHERES = 80;
// Seconds per step, given to both the game's world and the bare copy, so that the two advance by
// the same amount.
constexpr float STEP = 0.02f;

// Ranks of one size, so no two spheres ever merge and the pile stays at 80.
BaseGameConfig BenchCatalogue() {
    BaseGameConfig config;
    // One rank more than there are spheres: 0 to 80, 81 entries.
    for (int rank = 0; rank < SPHERES + 1; ++rank) {
        config.Spheres.emplace_back(0.75f, rank, 2 * (rank + 1));
    }
    return config;
}

// The parts are built on the canvas of Field's world, so use them only while Field is alive.
struct Arcade {
    std::unique_ptr<field_testing::FieldHarness> Field;
    ArcadeMode::Parts Parts;
};

// Builds the arcade without starting a game; a caller that wants one raises the start event
// itself. A null config leaves the session with the one it already has.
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
        // Only the pointer is kept, so the caller's catalogue must outlive the session.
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
    state.counters["blocks"] =
        static_cast<double>(blocks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenerateAndPlaceLevel)->Unit(benchmark::kMicrosecond);

// The seeded arithmetic alone.
void BM_GenerateLayout(benchmark::State& state) {
    std::string error;
    const std::vector<PatternData> patterns = *ArcadeAssets::LoadPatterns(error);
    int seed = 1;
    for (auto _ : state) {
        // The seed changes on every pass, and DoNotOptimize keeps the otherwise unused layout from
        // being dropped.
        benchmark::DoNotOptimize(TestBlockGenerator::Layout(
            patterns, seed++, 500, TestBlockGenerator::DEFAULT_PATTERNS_MAX_COUNT));
    }
}
BENCHMARK(BM_GenerateLayout)->Unit(benchmark::kMicrosecond);

// Awake bodies of a world: the game's pile falls asleep as it settles, and a bare step of an
// awake copy would be timed on more work than the game's.
int Awake(b2World& world) {
    int awake = 0;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        awake += body->GetType() != b2_staticBody && body->IsAwake() ? 1 : 0;
    }
    return awake;
}

// A level whose wall fills all 48 cells, and 80 spheres settled on it.
void BM_ArcadeFrameVsRawStep_FullWall(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    std::size_t blocks = 0;
    int awake = 0;
    int rawAwake = 0;
    int awakeAfter = 0;
    int rawAwakeAfter = 0;
    int touching = 0;
    int rawTouching = 0;
    constexpr int STEPS = 200;
    raw_step::FrameVsRaw times(STEPS * 6);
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
            eng::GameObject* object = eng::Resources::Instantiate(
                session._blockGenerator->_pfbs.front(), &session._grid->GetGameObject());
            auto* block = object->GetComponent<ArcadeBlock>();
            block->SetData(cell);
            session.CurrentBlocks.emplace_back(block);
        }
        session._grid->Configure(session.CurrentBlocks);
        for (int i = 0; i < SPHERES; ++i) {
            SphereView* view = session.pool->GetObject();
            eng::Transform& t = view->GetTransform();
            t.SetParent(&session.pool->GetTransform(), false);
            const float x =
                -4.2f + 0.7f * static_cast<float>(i % 13) + (i / 13 % 2 == 0 ? 0.0f : 0.2f);
            t.SetPosition({x, -2.4f + 0.72f * static_cast<float>(i / 13), 0.0f});
            view->SetSphere(session.GetNextData(i - 1), &session, session.scaleCoef);
            eng::tweens::Kill(t, true);
            view->_rb->SetType(eng::BodyType::Dynamic);
            view->_rb->SetMass(static_cast<float>(i % 11) + 0.2f);
            view->SetBurnTime();
        }
        arcade.Field->Advance(8.0);
        blocks = session.CurrentBlocks.size();
        // The game's own world as it lies (sleeping bodies, contacts and their impulses), as the
        // frame benchmark does.
        b2World& game = arcade.Field->Physics().Native();
        auto replica = raw_step::WarmCopyOf(game, STEP);
        awake = Awake(game);
        rawAwake = Awake(*replica);
        touching = raw_step::Contacts(game, true);
        rawTouching = raw_step::Contacts(*replica, true);
        state.ResumeTiming();
        double iterationGame = 0.0;
        for (int i = 0; i < STEPS; ++i) {
            iterationGame +=
                times.Time([&arcade] { arcade.Field->World().Step(STEP); }, *replica, STEP);
        }
        state.SetIterationTime(iterationGame);
        state.PauseTiming();
        awakeAfter = Awake(game);
        rawAwakeAfter = Awake(*replica);
        replica.reset();
        arcade.Field.reset();
        state.ResumeTiming();
    }
    times.Report(state);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["awake"] = awake;
    state.counters["raw_awake"] = rawAwake;
    state.counters["awake_after"] = awakeAfter;
    state.counters["raw_awake_after"] = rawAwakeAfter;
    state.counters["touching"] = touching;
    state.counters["raw_touching"] = rawTouching;
}
BENCHMARK(BM_ArcadeFrameVsRawStep_FullWall)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
