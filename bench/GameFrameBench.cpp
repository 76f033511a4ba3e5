// One frame of the endless game with 20 to 160 spheres in play (headless, nothing drawn), against
// the bare Box2D step of the same bodies, interleaved in the same run; and the cost of the saves
// the game makes while it plays, with the settings store on disk and the log written as in the
// game.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/Transform.h"
#include "core/World.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "merge/BaseGameConfig.h"
#include "merge/GameSession.h"
#include "merge/PoolHolder.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "support/FieldHarness.h"

#include "RawStepBaseline.h"

namespace {

using Clock = raw_step::Clock;
using raw_step::Median;
using raw_step::Seconds;
constexpr int SPHERES = 80;
constexpr int MAX_SPHERES = 160;
constexpr float STEP = 0.02f;

// As many ranks of one size as there are spheres, so the pile keeps its count: no two of them
// ever merge, yet every contact runs the full merge check (a rank comparison that fails).
BaseGameConfig BenchCatalogue() {
    BaseGameConfig config;
    for (int rank = 0; rank < MAX_SPHERES + 1; ++rank) {
        config.Spheres.emplace_back(0.75f, rank, 2 * (rank + 1));
    }
    return config;
}

// The endless field with `spheres` in play, in a loose grid, and a bare copy of its Box2D world.
// Settled, the game's world is first stepped into a pile and the copy is made of the pile as it
// lies, with the broad phase's bounds and the contacts' impulses. Falling, it is made of the grid.
// A pile is chaotic: two worlds stepped from one grid come to rest in different piles (at 120
// spheres one had 264 touching contacts, the other 281), and the bare step would be timed on
// another pile than the game's.
struct Glass {
    std::unique_ptr<field_testing::FieldHarness> Field;
    std::unique_ptr<b2World> Replica;
};

Glass FieldAndReplica(const BaseGameConfig& config, bool settled, int spheres = SPHERES) {
    eng::Log::Configure("", false);
    field_testing::FieldHarnessDef def;
    def.Config = &config;
    auto field = std::make_unique<field_testing::FieldHarness>(def);
    field->StopDrawing();
    // The session's start-up (the cloud store's answer and the save that follows) is over before
    // anything is measured: it happens once, not on every frame.
    field->Advance(field_testing::FieldHarness::FRAME);
    const float bottom = settled ? -6.8f : -1.0f;
    for (int i = 0; i < spheres; ++i) {
        const float x = -4.2f + 0.7f * static_cast<float>(i % 13) + (i / 13 % 2 == 0 ? 0.0f : 0.2f);
        const float y = bottom + 0.72f * static_cast<float>(i / 13);
        SphereView* view = field->Place(i, {x, y});
        // The real game's masses: a rank from 0 to 10, plus 0.2.
        view->_rb->SetMass(static_cast<float>(i % 11) + 0.2f);
    }
    // The placed spheres reach their bodies before the next step; the copy needs them now.
    field->Physics().SyncTransforms();
    if (settled) {
        field->Advance(12.0);
    }
    auto replica = settled ? raw_step::WarmCopyOf(field->Physics().Native(), STEP)
                           : raw_step::CopyOf(field->Physics().Native());
    return {std::move(field), std::move(replica)};
}

std::unique_ptr<field_testing::FieldHarness> Field(const BaseGameConfig& config, bool settled) {
    return FieldAndReplica(config, settled).Field;
}

// Each iteration: `steps` game frames of one physics step and, interleaved, `steps` bare steps.
// The reported time is the game frame's; raw_us and ratio compare.
enum class Pile { Falling, Settled, Asleep };

void FrameVsRawStep(benchmark::State& state, Pile pile, int steps, int spheres) {
    const bool settled = pile != Pile::Falling;
    const BaseGameConfig config = BenchCatalogue();
    raw_step::FrameVsRaw times(static_cast<std::size_t>(steps) * 16);
    std::size_t inPlay = 0;
    std::size_t awake = 0;
    int touching = 0;
    int rawTouching = 0;
    int contacts = 0;
    int rawContacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Named, not bound: a lambda below captures the field (clang 14 cannot capture a
        // structured binding).
        Glass glass = FieldAndReplica(config, settled, spheres);
        std::unique_ptr<field_testing::FieldHarness>& field = glass.Field;
        std::unique_ptr<b2World>& replica = glass.Replica;
        if (pile == Pile::Asleep) {
            // A pile at rest that Box2D has put to sleep; contact messages still go out every step.
            for (SphereView* view : field->InPlay()) {
                view->_rb->NativeBody()->SetAwake(false);
            }
        }
        if (pile == Pile::Asleep) {
            for (b2Body* body = replica->GetBodyList(); body != nullptr; body = body->GetNext()) {
                body->SetAwake(false);
            }
        }
        touching = raw_step::Contacts(field->Physics().Native(), true);
        rawTouching = raw_step::Contacts(*replica, true);
        contacts = raw_step::Contacts(field->Physics().Native(), false);
        rawContacts = raw_step::Contacts(*replica, false);
        inPlay = field->InPlay().size();
        awake = 0;
        for (SphereView* view : field->InPlay()) {
            awake += view->_rb->IsAwake() ? 1 : 0;
        }
        state.ResumeTiming();
        double iterationGame = 0.0;
        for (int i = 0; i < steps; ++i) {
            iterationGame += times.Time([&field] { field->World().Step(STEP); }, *replica, STEP);
        }
        state.SetIterationTime(iterationGame);
        state.PauseTiming();
        field.reset();
        replica.reset();
        state.ResumeTiming();
    }
    times.Report(state);
    state.counters["spheres"] = static_cast<double>(inPlay);
    state.counters["awake"] = static_cast<double>(awake);
    state.counters["touching"] = touching;
    state.counters["raw_touching"] = rawTouching;
    state.counters["contacts"] = contacts;
    state.counters["raw_contacts"] = rawContacts;
}

// Settled: resting but still solved (a pile of mixed masses that never falls asleep). Falling: the
// same spheres dropped from higher up. Asleep: a pile Box2D has put to sleep.
void RegisterFrameBenchmarks() {
    auto add = [](const std::string& name, Pile pile, int steps, int spheres) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [pile, steps, spheres](benchmark::State& state) {
                                         FrameVsRawStep(state, pile, steps, spheres);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    };
    for (int spheres : {20, 40, 80, 120, 160}) {
        add("BM_FrameVsRawStep_SettledPile/" + std::to_string(spheres), Pile::Settled, 250,
            spheres);
    }
    // Twenty spheres settle and fall asleep; dropped, they are solved every step.
    for (int spheres : {20, 40, 80}) {
        add("BM_FrameVsRawStep_FallingPile/" + std::to_string(spheres), Pile::Falling, 150,
            spheres);
    }
    for (int spheres : {20, 80, 160}) {
        add("BM_FrameVsRawStep_SleepingPile/" + std::to_string(spheres), Pile::Asleep, 250,
            spheres);
    }
}

// The record written after every merge (local store only): what the frame does. The writer's
// composition of the text is awaited off the clock, and the writer and the log's thread are
// left to go back to sleep, as they are between the game's saves.
void BM_LocalSaveForceSave(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    auto field = Field(config, true);
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        LocalSave::Running()->ForceSave(false);
        Clock::time_point b = Clock::now();
        state.SetIterationTime(Seconds(b - a));
        store.AwaitComposed();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
// A fixed count: a save now costs about a microsecond, and the pause between two is far longer.
BENCHMARK(BM_LocalSaveForceSave)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The field of 80 spheres written 500 ms after every drop, as above.
void BM_SaveField80(benchmark::State& state) {
    const BaseGameConfig config = BenchCatalogue();
    auto field = Field(config, true);
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        field->Session().ForceSaveRuntimeSpheres();
        Clock::time_point b = Clock::now();
        state.SetIterationTime(Seconds(b - a));
        store.AwaitComposed();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
BENCHMARK(BM_SaveField80)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The frames in which the game saves, as it plays: the settings store on disk with its writer
// thread, the log going to its file. Every 30 frames a save frame saves the record, the field of
// 80 spheres or both (the frame takes their snapshots; the writer composes their texts and log
// lines meanwhile) and hands the changes to the writer; the frame before it is the baseline.
// The hand-over is set against building the whole store's text on the frame, which it replaces.
enum class Saves { Record, Field, Both };

void SaveFrameOnDisk(benchmark::State& state, Saves saves,
                     std::chrono::microseconds pause = std::chrono::microseconds(200)) {
    const BaseGameConfig config = BenchCatalogue();
    auto field = Field(config, true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mg-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Log::Configure((dir / "mergeglass.log").string(), false);
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    const auto kept = field->StoredStrings();
    store.Open(dir.string());
    for (const auto& [key, value] : kept) {
        store.SetString(key, value);
    }
    field->World().AddSystem(&store);
    LocalSave::Running()->ForceSave(false);
    field->Session().ForceSaveRuntimeSpheres();
    store.FlushAndWait();
    const double frame = field_testing::FieldHarness::FRAME;
    std::vector<double> plain;
    std::vector<double> saving;
    std::vector<double> handOver;
    std::vector<double> wholeText;
    std::vector<double> saveCalls;
    for (auto _ : state) {
        for (int i = 0; i < 28; ++i) {
            field->World().Step(frame);
        }
        Clock::time_point a = Clock::now();
        field->World().Step(frame);
        Clock::time_point b = Clock::now();
        if (saves != Saves::Field) {
            LocalSave::Running()->ForceSave(false);
        }
        if (saves != Saves::Record) {
            field->Session().ForceSaveRuntimeSpheres();
        }
        store.Save();
        Clock::time_point calls = Clock::now();
        field->World().Step(frame);
        Clock::time_point c = Clock::now();
        saveCalls.push_back(Seconds(calls - b));
        plain.push_back(Seconds(b - a));
        saving.push_back(Seconds(c - b));
        state.SetIterationTime(Seconds(c - b));
        // The hand-over alone, and what it replaced, off the timed frames (the record's text
        // composed first, so neither waits for the writer).
        LocalSave::Running()->ForceSave(false);
        store.AwaitComposed();
        store.Save();
        Clock::time_point d = Clock::now();
        store.OnFlush();
        Clock::time_point e = Clock::now();
        benchmark::DoNotOptimize(store.ToJson());
        Clock::time_point f = Clock::now();
        handOver.push_back(Seconds(e - d));
        wholeText.push_back(Seconds(f - e));
        // Between two saves the writer and the log's thread have gone back to waiting: at
        // their next look while play goes on (the short pause), or asleep after a quiet spell.
        store.FlushAndWait();
        std::this_thread::sleep_for(pause);
    }
    store.FlushAndWait();
    state.counters["store_bytes"] = static_cast<double>(store.ToJson().size());
    field->World().RemoveSystem(&store);
    store.Open({});
    eng::Log::Configure("", false);
    std::filesystem::remove_all(dir);
    const double extra = Median(saving) - Median(plain);
    state.counters["frame_us"] = 1e6 * Median(plain);
    state.counters["save_frame_us"] = 1e6 * Median(saving);
    state.counters["save_cost_us"] = 1e6 * extra;
    state.counters["of_budget"] = extra / 50e-6;
    state.counters["handover_us"] = 1e6 * Median(handOver);
    state.counters["save_calls_us"] = 1e6 * Median(saveCalls);
    state.counters["whole_text_us"] = 1e6 * Median(wholeText);
    state.counters["handover_ratio"] =
        Median(wholeText) > 0.0 ? Median(handOver) / Median(wholeText) : 0.0;
}
void BM_SaveFrameOnDisk_Record(benchmark::State& state) {
    SaveFrameOnDisk(state, Saves::Record);
}
void BM_SaveFrameOnDisk_Field80(benchmark::State& state) {
    SaveFrameOnDisk(state, Saves::Field);
}
void BM_SaveFrameOnDisk_Both(benchmark::State& state) {
    SaveFrameOnDisk(state, Saves::Both);
}
BENCHMARK(BM_SaveFrameOnDisk_Record)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_SaveFrameOnDisk_Field80)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_SaveFrameOnDisk_Both)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
// The first save after more than five seconds without a save or a log line: both threads sleep
// and the save frame wakes them.
void BM_SaveFrameOnDisk_BothAfterQuietSpell(benchmark::State& state) {
    SaveFrameOnDisk(state, Saves::Both, std::chrono::milliseconds(5500));
}
BENCHMARK(BM_SaveFrameOnDisk_BothAfterQuietSpell)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    RegisterFrameBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
