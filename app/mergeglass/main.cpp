// The game's program: command line, engine start-up, the first scene, then either the frame loop
// or an automation script.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "ConsoleFilter.h"
#include "GameEntry.h"
#ifdef MG_HAVE_GAME_SCENES
#include "ReplayTool.h"
#endif
#ifdef MG_HAVE_GAME_SCENES
#include "LevelTools.h"
#endif
#include "automation/ScriptDriver.h"
#include "core/AtomicFile.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/World.h"
#include "platform/DeviceInfo.h"
#include "platform/CrashReporter.h"
#include "platform/StopSignals.h"
#include "runtime/EngineRuntime.h"

namespace {

namespace fs = std::filesystem;

// A script longer than this is no automation script.
constexpr std::size_t MAX_SCRIPT_BYTES = 64u << 20;

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    int used = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'x' && c != 'X') {
            return false;
        }
    }
    if (text.empty() || std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 ||
        used != static_cast<int>(text.size()) || (x != 'x' && x != 'X') || w < 120 || h < 120 ||
        w > 8192 || h > 8192) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The data directory must be a folder the game can write: it is created when missing, and a
// file is made and removed there to prove it (the kernel's own folders refuse that).
std::string CheckDataDir(const std::string& dir) {
    if (dir.empty()) {
        return "--data-dir: the folder name is empty";
    }
    std::error_code ec;
    const fs::path path = fs::absolute(dir, ec);
    const std::string canonical = fs::weakly_canonical(path, ec).string();
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        const std::string root = system;
        if (canonical == root || canonical.rfind(root + "/", 0) == 0) {
            return "--data-dir: " + dir + " is a system folder, not a place for game data";
        }
    }
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        return "--data-dir: " + dir + " is not a folder";
    }
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) {
        return "--data-dir: " + dir + " cannot be created";
    }
    std::string probe = (path / ".write-test-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return "--data-dir: " + dir + " is not writable: " + std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string CheckScript(const std::string& script, std::string& text) {
    if (script == "-") {
        return {};
    }
    eng::AtomicFile::ReadResult read = eng::AtomicFile::ReadLimited(script, MAX_SCRIPT_BYTES);
    if (read.Status != eng::AtomicFile::ReadStatus::Read) {
        return "--script: cannot read " + script + " (" + read.Reason + ")";
    }
    text = std::move(read.Text);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef MG_HAVE_GAME_SCENES
    if (argc > 1 && std::string(argv[1]) == "levels") {
        return mergeglass::RunLevelTools(argc - 1, argv + 1);
    }
    if (argc > 1 && std::string(argv[1]) == "replay") {
        return mergeglass::RunReplayTool(argc - 1, argv + 1);
    }
#endif
    // Pictures, bakes and screen captures are large and come and go with the screens: keep them
    // in blocks of their own that go back to the system when freed, instead of letting the
    // allocator's threshold climb until every one of them stays in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
    app.add_option("--seed", seed, "Seed of the general random source")
        ->check(mergeglass::WholeNumber(0, UINT32_MAX));
    app.add_option("--config", options.ConfigFile, "Deployment settings (JSON)")
        ->check(CLI::ExistingFile);
    app.add_option("--script", script,
                   "Automation commands from a file, or - for stdin; one JSON answer per line");
    app.add_option("--window", window,
                   "Window size, WxH (default: as the last run left it, else 540x960)");
    bool verbose = false;
    app.add_flag(
        "--verbose", verbose,
        "Every log line on the terminal too (it always goes to <data-dir>/mergeglass.log)");
    // Every option is checked before anything starts.
    if (std::optional<int> exit = mergeglass::ParseCommandLine(app, argc, argv, "mergeglass")) {
        return *exit;
    }
    if (!verbose) {
        eng::Log::SetConsoleFilter(&ConsoleFilter::Shows);
        // The audio library prints its own errors ("AL lib: (EE) ...") on the terminal; the game
        // already says in one line when there is no sound. A value set by the user wins.
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    } else {
        eng::Log::SetConsoleShowsFlow(true);
    }

    auto refuse = [](const std::string& message) {
        return mergeglass::RefuseUsage("mergeglass", message);
    };
    if (!ParseWindowSize(window, options.Width, options.Height)) {
        return refuse("--window: expected WxH such as 540x960 (each 120 to 8192), got " + window);
    }
    options.WindowSizeGiven = app.count("--window") > 0;
    if (app.count("--data-dir") > 0) {
        if (std::string error = CheckDataDir(options.DataDir); !error.empty()) {
            return refuse(error);
        }
    }
    std::string scriptText;
    if (!script.empty()) {
        if (std::string error = CheckScript(script, scriptText); !error.empty()) {
            return refuse(error);
        }
    } else if (app.count("--script") > 0) {
        return refuse("--script: the file name is empty");
    }
    if (!options.ConfigFile.empty()) {
        // Read here, before anything starts, so a broken file stops the program instead of
        // leaving it to run with settings it never had.
        if (!eng::DeploymentSettings::Instance().LoadFile(options.ConfigFile)) {
            return refuse("--config: " + options.ConfigFile +
                          " is not a readable JSON object of settings");
        }
        options.ConfigFile.clear();
    }
    options.Seed = seed;
    options.LogToStderr = true;
    eng::StopSignals::Install();
    eng::CrashReporter::Install();

    eng::EngineRuntime runtime(options);
    eng::Log::Console("Merge Glass v" + eng::DeviceInfo::AppVersion() + ": the full log is in " +
                      eng::Paths::DataDir() + "/mergeglass.log (--verbose shows it here)");
    eng::ScriptDriver driver(runtime);
    if (!mergeglass::StartGame(runtime, driver)) {
        eng::Log::Error("The first scene could not be started");
        return 1;
    }

    if (script.empty()) {
        int code = runtime.Run();
        if (eng::StopSignals::Requested()) {
            eng::Log::Info(std::string("Stopped by ") + eng::StopSignals::Name() +
                           "; saved and quit");
        }
        return code;
    }
    int failures = 0;
    if (script == "-") {
        failures = driver.RunScript(std::cin, std::cout);
    } else {
        std::istringstream in(scriptText);
        failures = driver.RunScript(in, std::cout);
    }
    runtime.Shutdown();
    if (eng::StopSignals::Requested()) {
        eng::Log::Info(std::string("Stopped by ") + eng::StopSignals::Name() + "; saved and quit");
        return 128 + eng::StopSignals::Signal();
    }
    return failures == 0 ? 0 : 1;
}
