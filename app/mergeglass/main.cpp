// The game's program: command line, engine start-up, the first scene, then either the frame loop
// or an automation script.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "GameEntry.h"
#ifdef MG_HAVE_GAME_SCENES
#include "LevelTools.h"
#endif
#include "automation/ScriptDriver.h"
#include "core/Log.h"
#include "core/World.h"
#include "runtime/EngineRuntime.h"

namespace {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 120 ||
        h < 120 || w > 8192 || h > 8192) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef MG_HAVE_GAME_SCENES
    if (argc > 1 && std::string(argv[1]) == "levels") {
        return mergeglass::RunLevelTools(argc - 1, argv + 1);
    }
#endif
    CLI::App app{"Merge Glass: a physics merge puzzle game"};
    eng::RuntimeOptions options;
    std::string window = "540x960";
    std::string script;
    std::optional<std::uint32_t> seed;
    app.add_flag("--headless", options.Headless,
                 "No window and no audio device: offscreen software rendering");
    app.add_flag(
        "--virtual-time", options.VirtualTime,
        "Fixed 1/60 s frames as fast as the CPU allows; the wall clock is start + elapsed time");
    app.add_option("--data-dir", options.DataDir,
                   "Where all stored state lives (default: $XDG_DATA_HOME/mergeglass)");
    app.add_option("--seed", seed, "Seed of the general random source");
    app.add_option("--config", options.ConfigFile, "Deployment settings (JSON)")
        ->check(CLI::ExistingFile);
    app.add_option("--script", script,
                   "Automation commands from a file, or - for stdin; one JSON answer per line");
    app.add_option("--window", window, "Window size, WxH (default 540x960)");
    CLI11_PARSE(app, argc, argv);

    if (!ParseWindowSize(window, options.Width, options.Height)) {
        std::cerr << "--window: expected WxH such as 540x960, got " << window << "\n";
        return 2;
    }
    options.Seed = seed;
    options.LogToStderr = true;

    eng::EngineRuntime runtime(options);
    eng::ScriptDriver driver(runtime);
    if (!mergeglass::StartGame(runtime, driver)) {
        eng::Log::Error("The first scene could not be started");
        return 1;
    }

    if (script.empty()) {
        return runtime.Run();
    }
    int failures = 0;
    if (script == "-") {
        failures = driver.RunScript(std::cin, std::cout);
    } else {
        std::ifstream in(script);
        if (!in) {
            eng::Log::Error("Cannot read the script " + script);
            return 2;
        }
        failures = driver.RunScript(in, std::cout);
    }
    runtime.Shutdown();
    return failures == 0 ? 0 : 1;
}
