// Ten minutes of game time on the virtual clock with a few hundred routines waiting on delays and
// a few hundred tweens running: how long the frame loop takes to get through it.
#include <benchmark/benchmark.h>

#include <memory>

#include "async/Async.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/World.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace {

// Each Delay counts from the clock's value at the moment it is called, so frame rounding adds up:
// with frames of 1/60 s, a 110 ms period ends on the 7th frame, at about 117 ms, and the next one
// counts from there. stop is read only between waits, and both references must outlive the
// coroutine.
eng::Task<void> Ticker(int periodMs, const bool& stop, long& ticks) {
    while (!stop) {
        co_await eng::async::Delay(periodMs);
        ++ticks;
    }
}

void BM_TenMinutesOfGameTime(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    long ticks = 0;
    for (auto _ : state) {
        eng::Time::Reset();
        eng::Clock::UseVirtual(
            eng::DateTime::FromParts(2026, 1, 1, 0, 0, 0, eng::DateTimeKind::Utc));
        // Reseeding makes each iteration draw the same periods and tween durations, so the
        // iterations repeat the same work.
        eng::Random::Seed(1);
        auto world = std::make_unique<eng::World>();
        auto scheduler = std::make_unique<eng::Scheduler>();
        auto tweens = std::make_unique<eng::TweenManager>();
        world->AddSystem(scheduler.get());
        world->AddSystem(tweens.get());
        bool stop = false;
        for (int i = 0; i < routines; ++i) {
            Ticker(100 + eng::Random::Range(0, 2000), stop, ticks).Forget();
        }
        eng::GameObject* root = eng::GameObject::Create("root");
        for (int i = 0; i < routines; ++i) {
            eng::GameObject* go = eng::GameObject::Create("t", root);
            eng::TweenDef def = eng::tweens::Def(0.5f + eng::Random::Value(), eng::Ease::OutBack);
            def.Loops = -1;
            def.Loop = eng::LoopType::Yoyo;
            eng::tweens::Scale(go->GetTransform(), 2.0f, def);
        }
        world->Run(600.0, 1.0 / 60.0);
        // The routines are still suspended in a Delay here. Resetting the scheduler below destroys
        // their frames, while stop, which they refer to, is still in scope.
        stop = true;
        world->Clear();
        world->RemoveSystem(tweens.get());
        world->RemoveSystem(scheduler.get());
        tweens.reset();
        scheduler.reset();
        world.reset();
    }
    // ticks is not reset between iterations, so this is the total of all three.
    state.counters["delays_completed"] = static_cast<double>(ticks);
}
BENCHMARK(BM_TenMinutesOfGameTime)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
