/*
 * Feeds fuzz bytes to the engine's readers of files and text, and traps when a result breaks a
 * rule checked here. StoreFile and CloudFile put the input into a scratch folder and let a store
 * load it from there, while DeploymentText and ScriptLines parse it straight from memory. The
 * settings store, the cloud store with its world and the script runtime outlive a single input, so
 * their state can carry over to the next.
 */
#include "EngineFuzzEntries.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "async/Scheduler.h"
#include "automation/ScriptDriver.h"
#include "core/AtomicFile.h"
#include "core/DeploymentSettings.h"
#include "core/Json.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "runtime/EngineRuntime.h"
#include "services/LocalCloudStore.h"

namespace eng::fuzz {
namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A folder of this process, emptied before each input.
const std::string& Scratch() {
    static const std::string dir = [] {
        // /dev/shm is held in memory on Linux, which spares the disk; the process id keeps fuzzers
        // running side by side apart.
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string path = base + "/mergeglass-fuzz-" + std::to_string(::getpid());
        fs::create_directories(path);
        return path;
    }();
    return dir;
}

// Keeps the folder itself. One that cannot be opened gives an empty iteration, since the error
// goes to ec.
void Empty(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Without this check a failed write would leave the input untested unnoticed.
    Require(AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(data), size)));
}

}  // namespace

int StoreFile(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = Scratch();
    Empty(dir);
    WriteBytes(dir + "/prefs.json", data, size);
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    const std::string loaded = store.ToJson();
    // If the input already holds the probe key, the delete below would remove part of what was
    // loaded and the comparison would fail for no reason.
    if (store.HasKey("fuzz.touched")) {
        store.Open({});
        return 0;
    }
    store.SetString("fuzz.touched", "1");  // forces a write of what was loaded
    // Deleted before the flush, so the settled contents equal `loaded` again.
    store.DeleteKey("fuzz.touched");
    // The write has to be finished before the file is opened again.
    store.FlushAndWait();
    store.Open(dir);
    Require(store.ToJson() == loaded);
    // The store is one per process; an empty path returns it to memory only.
    store.Open({});
    return 0;
}

int CloudFile(const std::uint8_t* data, std::size_t size) {
    static World world;
    static Scheduler scheduler;
    // A static's initializer runs once, so the scheduler joins the world a single time.
    static bool added = [] {
        world.AddSystem(&scheduler);
        return true;
    }();
    (void)added;
    const std::string& dir = Scratch();
    Empty(dir);
    WriteBytes(dir + "/keyvalue.json", data, size);
    // One store for the whole run (its worker thread too); every synchronize reads the file anew.
    static LocalCloudStore cloud(LocalCloudStoreDef{dir, 0});
    // The first byte is file content and switch at once: '{' is 123, odd, so a file starting with
    // it also sends a value, while one starting with a space (32) does not.
    const bool send = size > 0 && data[0] % 2 == 1;
    if (send) {
        cloud.SetString("LocalData", "{\"Record\":1}");
    }
    std::optional<bool> done;
    cloud.Synchronize([&done](bool ok) { done = ok; });
    // Steps the world until the callback has run, yielding so that the worker thread gets time.
    for (int i = 0; i < 100000 && !done; ++i) {
        world.Step(1.0 / 60.0);
        if (!done) {
            std::this_thread::yield();
        }
    }
    // The callback writes to a local variable, so this function must not return while it is still
    // pending.
    Require(done.has_value());
    // A synchronize that reports failure is accepted; only a success promises the value in the
    // file.
    if (send && *done) {
        std::optional<std::string> text = AtomicFile::Read(dir + "/keyvalue.json");
        Require(text.has_value());
        std::optional<Json> file = json::Parse(*text);
        Require(file && file->is_object() && (*file)["LocalData"] == "{\"Record\":1}");
        Require(cloud.GetString("LocalData") == "{\"Record\":1}");
    }
    return 0;
}

int DeploymentText(const std::uint8_t* data, std::size_t size) {
    DeploymentSettings settings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!settings.LoadText(text, "fuzz")) {
        return 0;
    }
    // Parsed a second time just to list the keys. Each key is then read as all three types,
    // whatever its value is.
    std::optional<Json> parsed = json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        return 0;
    }
    for (const auto& [key, value] : parsed->items()) {
        (void)value;
        (void)settings.GetString(key);
        (void)settings.GetInt(key, 7);
        (void)settings.GetBool(key, true);
    }
    return 0;
}

int ScriptLines(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<EngineRuntime> runtime = [] {
        RuntimeOptions options;
        options.NoDisplay = true;
        options.Headless = true;
        options.VirtualTime = true;
        options.LogToStderr = false;
        options.DataDir = Scratch() + "/data";
        return std::make_unique<EngineRuntime>(options);
    }();
    static ScriptDriver driver(*runtime);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // The comparison includes the end, so "a\n" gives "a" and then an empty line; the last line
    // sets start to size + 1 to leave the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        const std::string refused = ScriptDriver::CheckLine(line);
        std::string cmd;
        // Takes the first word, skipping blanks in front of it.
        for (char c : line) {
            if (c == ' ' || c == '\t') {
                if (!cmd.empty())
                    break;
                continue;
            }
            cmd += c;
        }
        // Well-formed long commands are allowed by the grammar but would make the run slow, and
        // a quit or a screenshot would end the run or write files: the grammar is fuzzed for
        // those, the execution only for short ones.
        bool cheap = refused.empty() && cmd != "quit" && cmd != "screenshot";
        if (cheap && (cmd == "wait" || cmd == "frames" || cmd == "drag" || cmd == "expect-log")) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                // A number is tried at each digit, so "1e3" counts as 1000. This leans towards
                // skipping: "0.75" is also read as 75 from its second digit and is not run.
                if (std::isdigit(static_cast<unsigned char>(line[i])) &&
                    std::strtod(std::string(line.substr(i, 24)).c_str(), nullptr) > 50.0) {
                    cheap = false;
                    break;
                }
            }
        }
        // Refused lines are executed whatever their command, to check that the driver repeats
        // CheckLine's reason and reports failure.
        if (!refused.empty() || cheap) {
            Json answer = driver.Execute(line);
            Require(answer.contains("cmd") && answer.contains("ok") && answer["ok"].is_boolean());
            if (!refused.empty()) {
                Require(!answer["ok"].get<bool>() && answer["error"] == refused);
            }
        }
    }
    return 0;
}

}  // namespace eng::fuzz
