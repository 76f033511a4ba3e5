// The frame of a screen on which nothing moves (the main menu, a glass whose spheres have
// settled), on the real game booted headless with the software renderer: the frame as it runs,
// against the same frame drawn whole, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameScenes.h"
#include "automation/ScriptDriver.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/RenderSystem.h"
#include "runtime/EngineRuntime.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

enum class Screen { Menu, SettledGlass };

eng::RuntimeOptions Options(const std::string& dataDir) {
    eng::RuntimeOptions options;
    options.Headless = true;
    options.VirtualTime = true;
    options.Seed = 3;
    options.DataDir = dataDir;
    options.LogToStderr = false;
    return options;
}

// The demo bot's first start (the age question, the menu's and the first game's tutorials), so
// that the measured run starts as a returning player's: at the menu, no tutorial open.
bool FirstStart(const std::string& dataDir, std::string& answers) {
    std::ifstream bot(DEMO_BOT_SCRIPT);
    std::string script;
    for (std::string line; std::getline(bot, line);) {
        if (line.rfind("# The first start is over", 0) == 0) {
            break;
        }
        script += line + "\n";
    }
    eng::EngineRuntime runtime(Options(dataDir));
    GameScenes::Register(runtime.GetWorld());
    runtime.GetWorld().LoadSceneImmediate(GameScenes::BOOTSTRAP);
    eng::ScriptDriver driver(runtime);
    std::istringstream in(script);
    std::ostringstream out;
    const bool done = !script.empty() && driver.RunScript(in, out) == 0;
    answers = out.str();
    return done;
}

void IdleFrame(benchmark::State& state, Screen screen) {
    eng::testing::TempDir data;
    std::string firstStart;
    if (!FirstStart(data.Path(), firstStart)) {
        state.SkipWithError(("the first start did not run: " + firstStart).c_str());
        return;
    }
    eng::EngineRuntime runtime(Options(data.Path()));
    GameScenes::Register(runtime.GetWorld());
    runtime.GetWorld().LoadSceneImmediate(GameScenes::BOOTSTRAP);
    eng::ScriptDriver driver(runtime);
    std::string script = "expect-log 10000 Open MainMenu\nwait 3000\n";
    if (screen == Screen::SettledGlass) {
        script += "press Canvas/MainMenu/Safe/Play\nexpect-log Open GamePanel\nwait 800\n";
        for (int x : {300, 780, 540, 200}) {
            script += "tap " + std::to_string(x) + " 700\nwait 450\n";
        }
        script += "wait 8000\n";
    }
    std::istringstream in(script);
    std::ostringstream answers;
    if (driver.RunScript(in, answers) != 0) {
        state.SkipWithError(("the screen was not reached: " + answers.str()).c_str());
        return;
    }
    std::vector<double> idle;
    std::vector<double> whole;
    int undrawn = 0;
    int frames = 0;
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        runtime.Frame();
        Clock::time_point b = Clock::now();
        undrawn += runtime.Render().LastRedrawn().width <= 0.0f ? 1 : 0;
        ++frames;
        runtime.Render().Invalidate();
        Clock::time_point c = Clock::now();
        runtime.Frame();
        Clock::time_point d = Clock::now();
        idle.push_back(std::chrono::duration<double>(b - a).count());
        whole.push_back(std::chrono::duration<double>(d - c).count());
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
        // Two unchanged frames between the measured ones, so the measured frame follows an
        // unchanged one as it does on a still screen.
        runtime.Frame();
        runtime.Frame();
    }
    state.counters["idle_us"] = 1e6 * Median(idle);
    state.counters["whole_us"] = 1e6 * Median(whole);
    state.counters["ratio"] = Median(whole) > 0.0 ? Median(idle) / Median(whole) : 0.0;
    state.counters["undrawn_share"] = frames > 0 ? static_cast<double>(undrawn) / frames : 0.0;
}

void BM_IdleFrame_Menu(benchmark::State& state) {
    IdleFrame(state, Screen::Menu);
}
void BM_IdleFrame_SettledGlass(benchmark::State& state) {
    IdleFrame(state, Screen::SettledGlass);
}
BENCHMARK(BM_IdleFrame_Menu)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_IdleFrame_SettledGlass)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
