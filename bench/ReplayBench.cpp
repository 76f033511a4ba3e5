// Replays: how fast a recorded game is verified (game-seconds per CPU-second of the thread that
// plays it, boot included) beside the bare Box2D steps of the same game, and what recording
// costs a frame (time, and allocations on the frame's thread).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <time.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameScenes.h"
#include "boosters/BoosterHolder.h"
#include "common/InputTape.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/World.h"
#include "merge/SessionsControl.h"
#include "persistence/PlayerRecord.h"
#include "physics/PhysicsWorld.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayRecorder.h"
#include "runtime/EngineRuntime.h"
#include "shell/panels/UIStateMachine.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "verify/ReplayVerifier.h"

#include "RawStepBaseline.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/" + name + ".mgreplay", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double GameSeconds(const std::vector<std::uint8_t>& file) {
    ReplayData data;
    std::string error;
    ReplayCodec::Decode(file, data, error);
    double seconds = 0.0;
    for (double dt : data.Frames) {
        seconds += dt;
    }
    return seconds;
}

// A whole verification, as a service runs it.
void Verify(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> file = Fixture(name);
    const double gameSeconds = GameSeconds(file);
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = ThreadCpuSeconds();
        const ReplayVerdict verdict = VerifyReplay(file);
        cpu += ThreadCpuSeconds() - before;
        if (!verdict.Ok) {
            state.SkipWithError(verdict.Error.c_str());
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds;
    state.counters["cpu_s"] = cpu / runs;
    state.counters["game_s_per_cpu_s"] = gameSeconds * runs / cpu;
}

// The bare Box2D steps of the same game: every second of it the game's world is copied (contacts
// warm) and the copy takes that second's fixed steps alone.
void BareSteps(benchmark::State& state, const char* name) {
    eng::Log::Configure("", false);
    const std::vector<std::uint8_t> file = Fixture(name);
    const double gameSeconds = GameSeconds(file);
    const float step = eng::Time::FixedDeltaTime();
    const int stepsPerSecond = static_cast<int>(1.0f / step + 0.5f);
    double bare = 0.0;
    for (auto _ : state) {
        double run = 0.0;
        VerifyReplay(file, {}, [&](std::uint32_t frame) {
            if (frame % 60 != 0 || !eng::PhysicsWorld::HasCurrent()) {
                return;
            }
            auto copy = raw_step::WarmCopyOf(eng::PhysicsWorld::Current().Native(), step);
            const double before = ThreadCpuSeconds();
            for (int i = 0; i < stepsPerSecond; ++i) {
                copy->Step(step, 8, 3);
            }
            run += ThreadCpuSeconds() - before;
        });
        bare += run;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds;
    state.counters["bare_cpu_s"] = bare / runs;
    state.counters["game_s_per_bare_cpu_s"] = gameSeconds * runs / bare;
}

void BM_VerifyEndlessFiveMinutes(benchmark::State& state) {
    Verify(state, "endless-boosters");
}
void BM_BareStepsEndlessFiveMinutes(benchmark::State& state) {
    BareSteps(state, "endless-boosters");
}
void BM_VerifyBossLevel(benchmark::State& state) {
    Verify(state, "arcade-boss");
}
void BM_BareStepsBossLevel(benchmark::State& state) {
    BareSteps(state, "arcade-boss");
}
BENCHMARK(BM_VerifyEndlessFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareStepsEndlessFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyBossLevel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareStepsBossLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

bool GameIsUp() {
    return SessionsControl::Current != nullptr &&
           SessionsControl::OnStartSession.HasSubscribers() && BoosterHolder::Current != nullptr &&
           PlayerRecord::Get() != nullptr;
}

// The recorder's part of a frame of a game in play: its three turns, with an aim written every
// frame (a drag), a drop every half second and the field's check every 60th frame.
void BM_RecordingPerFrame(benchmark::State& state) {
    eng::Log::Configure("", false);
    eng::testing::TempDir data;
    // A player past the age screen and the tutorials, so PLAY opens the glass at once.
    std::ofstream(data.Path() + "/prefs.json")
        << R"({"user_age": 30, "LocalData": "{\"TutorCompleted\": true, \"MenuTutorCompleted\": true}"})";
    eng::RuntimeOptions options;
    options.NoDisplay = true;
    options.NoDraw = true;
    options.VirtualTime = true;
    options.DataDir = data.Path();
    options.Seed = 1;
    options.LogToStderr = false;
    eng::EngineRuntime runtime(options);
    eng::World& world = runtime.GetWorld();
    GameScenes::Register(world);
    ReplayRecorder recorder;
    recorder.Install(world);
    world.LoadSceneImmediate(GameScenes::BOOTSTRAP);
    for (int i = 0; i < 60 * 30 && !GameIsUp(); ++i) {
        runtime.Frame();
    }
    for (int i = 0; i < 600; ++i) {
        runtime.Frame();
    }
    SessionsControl::OnStartSession.Raise(GameType::Default);
    UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    for (int i = 0; i < 120; ++i) {
        runtime.Frame();
    }
    if (!recorder.IsRecording()) {
        state.SkipWithError("no game is recorded");
        return;
    }
    long allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // The frame's thread only: the settings writer may be at work on its own.
        eng::testing::AllocationCounter counter(eng::testing::AllocationCounter::Threads::This);
        double dt = 1.0 / 60.0;
        recorder.OnFrameBegin(dt);
        recorder.OnInput();
        InputTape::Aim(static_cast<float>(frames % 400) * 0.01f - 2.0f);
        if (frames % 30 == 0) {
            InputTape::Drop();
        }
        recorder.OnAfterUpdate();
        allocations += counter.Count();
        ++frames;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["frames"] = static_cast<double>(frames);
    recorder.Uninstall();
}
// Five minutes of frames: what a recording reserves for up front holds them all.
BENCHMARK(BM_RecordingPerFrame)->Unit(benchmark::kNanosecond)->Iterations(5 * 60 * 60);

}  // namespace

BENCHMARK_MAIN();
