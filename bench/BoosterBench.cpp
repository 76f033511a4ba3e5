// A booster use against the frame budget: Reroll on 80 spheres in play, from the button's event
// to the end of the frame that follows (every sphere re-ranked with its effects and sound, the
// record and the field saved), beside a plain frame of the same endless game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "boosters/BoosterHolder.h"
#include "boosters/BoosterModules.h"
#include "boosters/ExtentionsController.h"
#include "core/Log.h"
#include "core/World.h"
#include "merge/BaseGameConfig.h"
#include "merge/GameSession.h"
#include "merge/PoolHolder.h"
#include "merge/SphereView.h"
#include "persistence/SaveData.h"
#include "physics/Rigidbody2D.h"
#include "support/FieldHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SPHERES = 80;
constexpr int RANKS = 11;
constexpr double FRAME = 1.0 / 60.0;
constexpr double BUDGET_US = 1e6 / 60.0;

// The game's eleven ranks, all of one size so a rerolled pile keeps its shape.
BaseGameConfig BenchCatalogue() {
    BaseGameConfig config;
    for (int rank = 0; rank < RANKS; ++rank) {
        config.Spheres.emplace_back(0.75f, rank, 2 * (rank + 1));
    }
    return config;
}

struct Game {
    std::unique_ptr<field_testing::FieldHarness> Field;
    BoosterModules::Parts Boosters;
};

// 80 spheres settled in a pile, no two equal ranks side by side in a row, and the inventory.
Game Build(const BaseGameConfig& config) {
    eng::Log::Configure("", false);
    field_testing::FieldHarnessDef def;
    def.Config = &config;
    Game game;
    game.Field = std::make_unique<field_testing::FieldHarness>(def);
    game.Field->StopDrawing();
    game.Boosters = BoosterModules::Build(nullptr, game.Field->Mode(), &game.Field->Control());
    game.Boosters.Holder->Boot().Forget();
    game.Boosters.Extentions->Boot().Forget();
    for (int i = 0; i < SPHERES; ++i) {
        const float x = -4.2f + 0.7f * static_cast<float>(i % 13) + (i / 13 % 2 == 0 ? 0.0f : 0.2f);
        const float y = -6.8f + 0.72f * static_cast<float>(i / 13);
        game.Field->Place((i * 3) % RANKS, {x, y});
    }
    game.Field->Advance(6.0);
    return game;
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_RerollOn80Spheres(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    std::vector<double> uses;
    std::vector<double> frames;
    std::size_t inPlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game = Build(config);
        (*game.Field->Record().BoostersData)["Reroll"] = 1000;
        inPlay = game.Field->InPlay().size();
        for (int i = 0; i < 30; ++i) {
            const Clock::time_point a = Clock::now();
            game.Field->World().Step(FRAME);
            frames.push_back(Micros(Clock::now() - a));
        }
        state.ResumeTiming();
        const Clock::time_point a = Clock::now();
        BoosterHolder::OnCallBooster.Raise(Booster::Reroll);
        game.Field->World().Step(FRAME);
        const double use = Micros(Clock::now() - a);
        uses.push_back(use);
        state.SetIterationTime(use * 1e-6);
        state.PauseTiming();
        game.Field.reset();
        state.ResumeTiming();
    }
    const double use = Median(uses);
    state.counters["reroll_frame_us"] = use;
    state.counters["max_reroll_frame_us"] = *std::max_element(uses.begin(), uses.end());
    state.counters["game_frame_us"] = Median(frames);
    state.counters["budget_us"] = BUDGET_US;
    state.counters["budget_share"] = use / BUDGET_US;
    state.counters["spheres"] = static_cast<double>(inPlay);
}
BENCHMARK(BM_RerollOn80Spheres)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(15);

}  // namespace
BENCHMARK_MAIN();
