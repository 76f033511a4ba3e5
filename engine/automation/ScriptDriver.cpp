/*
 * Runs a text script against the live engine, one command per line, and writes one JSON answer per
 * command. A line is split into words and checked in full before anything runs; handlers then
 * index words and dereference looked-up names without testing them again, so a new command needs
 * its check as well as its branch. Handlers push input or read state, and most advance the engine
 * themselves by calling Frame, so that an effect has been processed before the answer goes out.
 * Failed commands add to a shared count that the script run returns, and a failure does not stop
 * the script.
 */
#include "automation/ScriptDriver.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "input/InputEvents.h"
#include "input/InputNames.h"
#include "platform/Application.h"
#include "platform/StopSignals.h"
#include "render/ImageCodec.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "runtime/EngineRuntime.h"
#include "ui/EventSystem.h"
#include "ui/InputField.h"
#include "ui/UiQuery.h"

namespace eng {
namespace {

constexpr double DEFAULT_EXPECT_TIMEOUT_MS = 5000.0;
// What expect-log looks back over: every saved field is logged whole, so a script of thousands of
// drops would otherwise hold every line it ever saw.
constexpr std::size_t EXPECT_LOG_HISTORY_BYTES = 8u << 20;
// Safety net for a game that never draws: a screenshot waits at most this many frames.
constexpr int MAX_CAPTURE_FRAMES = 10;

// Cuts the line at runs of spaces and tabs, so "tap  10 20" gives "tap", "10" and "20". The words
// are views into the line, which must outlive them.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Trailing blanks leave start at the end of the line; without this test they would add an
        // empty word and upset the argument counts.
        if (i > start) {
            parts.push_back(line.substr(start, i - start));
        }
    }
    return parts;
}

// Accepts the text only when the whole of it is a finite number: "12ms" stops before its end, and
// "nan" or "1e999" is not finite. The copy is needed because strtod reads up to a terminating
// zero, which a view into the line does not have. `out` is written even when the result is false.
bool ParseNumber(std::string_view text, double& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// The rest of the line after the first `skip` words.
std::string_view RestAfter(std::string_view line, int skip) {
    // With skip 2, "type a/b  hi" stops right after "a/b", drops one space and returns " hi". A
    // line with no more than `skip` words gives an empty view.
    std::size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    if (i < line.size()) {
        ++i;  // exactly one separator: the text keeps its own leading spaces
    }
    return line.substr(std::min(i, line.size()));
}

bool StopRequested() {
    return StopSignals::Requested();
}

// What the path names when it is there and not a regular file (links followed); empty otherwise.
std::string NotAPictureFile(const std::string& path) {
    struct stat info {};
    // A path that cannot be looked up counts as fine here, since a new picture normally has no
    // file yet; other trouble with it is left to the write.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "a device";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a FIFO";
    }
    // What remains once the types above are ruled out; a link cannot show up because stat follows
    // it.
    return "a socket";
}

// Keeps the fields already filled in, such as the path, so a failed answer still says what it was
// about.
Json Fail(Json answer, std::string_view error) {
    answer["ok"] = false;
    answer["error"] = std::string(error);
    return answer;
}

}  // namespace

// Capturing starts with the driver, not with expect-log, so that command can also match a line
// logged while an earlier one ran.
ScriptDriver::ScriptDriver(EngineRuntime& runtime)
    : _runtime(runtime), _log(std::make_unique<LogCapture>(EXPECT_LOG_HISTORY_BYTES)) {}

ScriptDriver::~ScriptDriver() = default;

// A second provider under the same name replaces the first. Dump handles "ui" and "prefs" before
// it looks here, so providers under those names are not called.
void ScriptDriver::SetDumpProvider(std::string_view what, DumpProvider provider) {
    _dumps[std::string(what)] = std::move(provider);
}

// The provider's "current" and "open" fields go into the "ui" dump; without a provider these are
// null and an empty list.
void ScriptDriver::SetPanelStateProvider(DumpProvider provider) {
    _panelState = std::move(provider);
}

double ScriptDriver::NowMs() const {
    return Clock::RealtimeSinceStart() * 1000.0;
}

void ScriptDriver::RunFor(double milliseconds) {
    double end = NowMs() + milliseconds;
    // The body comes first, so even a wait of 0 ms runs one frame. The small tolerance absorbs
    // rounding: a 100 ms wait that has reached 99.9999999 ms ends there instead of taking one more
    // frame.
    do {
        _runtime.Frame();
    } while (NowMs() + 1e-6 < end && !_runtime.GetWorld().QuitRequested() && !StopRequested());
}

// Returns the failures counted over the driver's whole life, not just those of this stream. Blank
// lines and comments get no answer.
int ScriptDriver::RunScript(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_quit && !StopRequested() && std::getline(in, line)) {
        // getline removes only the line feed; the carriage return of a CRLF script would otherwise
        // be refused as a control character.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string_view trimmed = line;
        // Only leading blanks go, so that an indented # still starts a comment. Trailing ones
        // stay, as they may belong to the text of a type or expect-log command.
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) {
            trimmed.remove_prefix(1);
        }
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        // Flushed each time so that a program on the other end of a pipe can read this answer
        // before it sends the next command.
        out << json::Dump(Execute(trimmed)) << '\n' << std::flush;
        // The game can ask to quit by itself, without a quit command; the lines left in the script
        // are then not run.
        if (_runtime.GetWorld().QuitRequested()) {
            break;
        }
    }
    return _failures;
}

// Checks, runs and answers one command. The answer starts as ok and the handler's fields are laid
// over it, so a handler reports failure simply by returning an object made by Fail.
Json ScriptDriver::Execute(std::string_view line) {
    auto parts = Split(line);
    Json answer = Json::object();
    answer["cmd"] = parts.empty() ? std::string() : std::string(parts[0]);
    answer["ok"] = true;
    const std::string_view cmd = parts.empty() ? std::string_view{} : parts[0];
    // This also catches an empty line, so from here on parts[0] exists.
    std::string error = CheckLine(line);
    if (!error.empty()) {
        ++_failures;
        return Fail(std::move(answer), error);
    }
    // The arguments as numbers, by position: n[0] is the first word after the command. A word that
    // is no number becomes 0 to keep later positions right; the check has already proved the ones
    // a command reads. Five is enough for drag, where "drag 10 20 30 40 250" puts the duration in
    // n[4].
    std::vector<double> n;
    for (std::size_t i = 1; i < parts.size() && n.size() < 5; ++i) {
        double v = 0;
        n.push_back(ParseNumber(parts[i], v) ? v : 0.0);
    }

    Json result;
    if (cmd == "wait") {
        result = Wait(n[0]);
    } else if (cmd == "frames") {
        const int frames = static_cast<int>(n[0]);
        int ran = 0;
        // Reports the frames really run, which are fewer than asked when a stop signal arrives.
        for (; ran < frames && !StopRequested(); ++ran) {
            _runtime.Frame();
        }
        result = Json::object();
        result["frames"] = ran;
    } else if (cmd == "tap") {
        result = Tap(static_cast<float>(n[0]), static_cast<float>(n[1]));
    } else if (cmd == "drag") {
        result = Drag(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                      static_cast<float>(n[3]), n[4]);
    } else if (cmd == "key") {
        result = Key(parts[1], parts.size() > 2 ? parts[2] : std::string_view("press"));
    } else if (cmd == "wheel") {
        result = Wheel(static_cast<float>(n[0]), static_cast<float>(n[1]), n[2]);
    } else if (cmd == "pad") {
        result = Pad(parts[1], parts.size() > 2 ? parts[2] : std::string_view("press"));
    } else if (cmd == "press") {
        result = Press(parts[1]);
    } else if (cmd == "type") {
        // Taken from the line rather than from the words, so that runs of spaces inside the text
        // survive.
        result = Type(parts[1], RestAfter(line, 2));
    } else if (cmd == "focus") {
        Application::SetFocus(parts[1] == "on");
        _runtime.Frame();
        result = Json::object();
        result["focus"] = parts[1] == "on";
    } else if (cmd == "screenshot") {
        result = Screenshot(std::string(RestAfter(line, 1)));
    } else if (cmd == "dump") {
        result = Dump(parts[1]);
    } else if (cmd == "expect-log") {
        double timeout = DEFAULT_EXPECT_TIMEOUT_MS;
        std::string_view text = RestAfter(line, 1);
        double given = 0;
        // The number is a timeout only when text follows it: "expect-log 200 done" waits 200 ms
        // for "done", while "expect-log 200" looks for the text "200" with the default timeout.
        if (parts.size() >= 3 && ParseNumber(parts[1], given)) {
            timeout = given;
            text = RestAfter(line, 2);
        }
        result = ExpectLog(text, timeout);
    } else if (cmd == "quit") {
        // The flag ends the script loop here; the request tells the world.
        _quit = true;
        _runtime.GetWorld().RequestQuit();
        result = Json::object();
    }

    if (result.is_object()) {
        for (auto it = result.begin(); it != result.end(); ++it) {
            answer[it.key()] = it.value();
        }
    }
    // An answer that already failed keeps its own, more exact error. A quit has nothing left to
    // cut short, so it stays ok.
    if (StopRequested() && answer["ok"].get<bool>() && cmd != "quit") {
        // The command was cut short: say so rather than report a full run.
        answer["ok"] = false;
        answer["error"] = std::string("stopped by ") + StopSignals::Name();
    }
    // Lines refused by the check were counted and returned above, so no command counts twice.
    if (!answer["ok"].get<bool>()) {
        ++_failures;
    }
    return answer;
}

// Returns the first problem found, or an empty string when the line may run. It changes nothing.
// Key, Pad and the number handling in Execute depend on it having passed.
std::string ScriptDriver::CheckLine(std::string_view line) {
    for (char c : line) {
        // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
        // negative and pass for control characters.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
            return "the line holds a control character";
        }
    }
    auto parts = Split(line);
    if (parts.empty()) {
        return "empty command";
    }
    const std::string_view cmd = parts[0];
    const std::size_t args = parts.size() - 1;
    auto count = [&](std::size_t exactly) -> std::string {
        if (args == exactly) {
            return {};
        }
        return std::string(cmd) + " takes " + std::to_string(exactly) +
               (exactly == 1 ? " argument" : " arguments") + ", got " + std::to_string(args);
    };
    // One number argument: finite and within [lo, hi]; whole when asked.
    auto number = [&](std::size_t index, const char* name, double lo, double hi,
                      bool whole) -> std::string {
        double v = 0;
        // The parse must come first, as the range tests read v. NaN, which would slip through both
        // comparisons, is already refused by the parse.
        if (!ParseNumber(parts[index], v) || v < lo || v > hi || (whole && std::floor(v) != v)) {
            std::ostringstream text;
            text << std::string(cmd) << ": " << name << " must be " << (whole ? "a whole" : "a")
                 << " number from " << lo << " to " << hi << ", got " << std::string(parts[index]);
            return text.str();
        }
        return {};
    };
    std::string error;
    // Keeps the earliest error. Callers also test `error` before checking a number, because after
    // a wrong argument count parts[index] may not exist.
    auto first = [&error](std::string e) {
        if (error.empty()) {
            error = std::move(e);
        }
    };
    if (cmd == "wait") {
        first(count(1));
        if (error.empty()) {
            first(number(1, "MS", 0, MAX_DURATION_MS, false));
        }
    } else if (cmd == "frames") {
        first(count(1));
        if (error.empty()) {
            first(number(1, "N", 0, MAX_FRAMES, true));
        }
    } else if (cmd == "tap" || cmd == "drag") {
        const bool drag = cmd == "drag";
        first(count(drag ? 5 : 2));
        const char* names[] = {"X0", "Y0", "X1", "Y1"};
        // Covers the coordinates only: words 1 to 4 for drag, 1 and 2 for tap. The duration of a
        // drag is word 5 and has its own range below.
        for (std::size_t i = 1; error.empty() && i <= (drag ? 4u : 2u); ++i) {
            first(number(i, drag ? names[i - 1] : (i == 1 ? "X" : "Y"), -MAX_COORDINATE,
                         MAX_COORDINATE, false));
        }
        if (error.empty() && drag) {
            first(number(5, "MS", 0, MAX_DURATION_MS, false));
        }
    } else if (cmd == "key" || cmd == "pad") {
        const bool pad = cmd == "pad";
        if (args < 1 || args > 2) {
            first(std::string(cmd) + " takes NAME [down|up|press]" + (pad ? " or AXIS VALUE" : ""));
        } else if (pad && PadAxisFromName(parts[1])) {
            // Axis names are tried before button names. An axis has no default action, so its
            // value must be given, whereas a button without one is pressed and released.
            if (args != 2) {
                first("pad " + std::string(parts[1]) + " takes a VALUE from -1 to 1");
            } else {
                first(number(2, "VALUE", -1, 1, false));
            }
        } else if (pad ? !PadButtonFromName(parts[1]) : !KeyFromName(parts[1])) {
            first(std::string(cmd) + ": unknown " + (pad ? "pad button or axis " : "key ") +
                  std::string(parts[1]));
        } else if (args == 2 && parts[2] != "down" && parts[2] != "up" && parts[2] != "press") {
            first(std::string(cmd) + " takes down, up or press, got " + std::string(parts[2]));
        }
    } else if (cmd == "wheel") {
        first(count(3));
        for (std::size_t i = 1; error.empty() && i <= 2; ++i) {
            first(number(i, i == 1 ? "X" : "Y", -MAX_COORDINATE, MAX_COORDINATE, false));
        }
        if (error.empty()) {
            first(number(3, "NOTCHES", -MAX_NOTCHES, MAX_NOTCHES, false));
        }
    } else if (cmd == "press" || cmd == "dump") {
        first(count(1));
    } else if (cmd == "type") {
        // A path alone passes, and the field is then given an empty text.
        if (args < 1) {
            first("type takes PATH TEXT");
        }
    } else if (cmd == "focus") {
        first(count(1));
        if (error.empty() && parts[1] != "on" && parts[1] != "off") {
            first("focus takes on or off, got " + std::string(parts[1]));
        }
    } else if (cmd == "screenshot") {
        if (args < 1) {
            first("screenshot takes FILE");
        }
    } else if (cmd == "expect-log") {
        double given = 0;
        if (args < 1) {
            first("expect-log takes [MS] TEXT");
        } else if (args >= 2 && ParseNumber(parts[1], given)) {
            first(number(1, "MS", 0, MAX_DURATION_MS, false));
        }
    } else if (cmd == "quit") {
        first(count(0));
    } else {
        first("unknown command " + std::string(cmd));
    }
    return error;
}

Json ScriptDriver::Wait(double milliseconds) {
    RunFor(milliseconds);
    Json r = Json::object();
    // The time asked for; the wait may have run slightly over it or been cut short.
    r["ms"] = milliseconds;
    return r;
}

Json ScriptDriver::Tap(float x, float y) {
    if (!ui::EventSystem::HasCurrent()) {
        return Fail(Json::object(), "no interface event system");
    }
    Vector2 screen = ui::EventSystem::Current().ReferenceToScreen({x, y});
    // Press and release go into separate frames, so the game sees the touch held for one frame
    // instead of both changes at once.
    _runtime.Input().PushTouchDown(screen);
    _runtime.Frame();
    _runtime.Input().PushTouchUp(screen);
    _runtime.Frame();
    Json r = Json::object();
    r["x"] = x;
    r["y"] = y;
    return r;
}

// Presses at the start point, moves in a straight line over the given time, and releases at the
// end point. Points are in the interface's reference units and are converted for each event.
Json ScriptDriver::Drag(float x0, float y0, float x1, float y1, double milliseconds) {
    if (!ui::EventSystem::HasCurrent()) {
        return Fail(Json::object(), "no interface event system");
    }
    auto& ui = ui::EventSystem::Current();
    _runtime.Input().PushTouchDown(ui.ReferenceToScreen({x0, y0}));
    _runtime.Frame();
    double start = NowMs();
    double elapsed = 0.0;
    // Each round runs a frame and then places the finger by the time really passed, so the path
    // does not depend on the frame rate. From x 100 to 300 over 200 ms, 50 ms gives t = 0.25 and x
    // = 150. A duration of 0 jumps to the end in one round and avoids the division.
    do {
        _runtime.Frame();
        elapsed = NowMs() - start;
        float t =
            milliseconds <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / milliseconds));
        _runtime.Input().PushTouchMove(
            ui.ReferenceToScreen({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}));
    } while (elapsed + 1e-6 < milliseconds && !StopRequested());
    // The last move was pushed after the loop's last frame; this frame lets the game handle it
    // before the release.
    _runtime.Frame();
    _runtime.Input().PushTouchUp(ui.ReferenceToScreen({x1, y1}));
    _runtime.Frame();
    return Json::object();
}

// The name must be known, since the lookup is dereferenced untested. "down" leaves the key held
// for the commands that follow until an "up"; "press" takes both branches, one frame each.
Json ScriptDriver::Key(std::string_view name, std::string_view action) {
    const KeyCode key = *KeyFromName(name);
    if (action != "up") {
        _runtime.Input().PushKeyDown(key, false);
        _runtime.Frame();
    }
    if (action != "down") {
        _runtime.Input().PushKeyUp(key);
        _runtime.Frame();
    }
    Json r = Json::object();
    r["key"] = std::string(name);
    r["action"] = std::string(action);
    return r;
}

Json ScriptDriver::Wheel(float x, float y, double notches) {
    if (!ui::EventSystem::HasCurrent()) {
        return Fail(Json::object(), "no interface event system");
    }
    _runtime.Input().PushWheel(ui::EventSystem::Current().ReferenceToScreen({x, y}),
                               static_cast<float>(notches));
    _runtime.Frame();
    Json r = Json::object();
    r["notches"] = notches;
    return r;
}

Json ScriptDriver::Pad(std::string_view name, std::string_view action) {
    Json r = Json::object();
    r["name"] = std::string(name);
    // For an axis the second word is a value, not an action. Nothing here moves the axis back, so
    // a script has to send 0 itself.
    if (const std::optional<PadAxis> axis = PadAxisFromName(name)) {
        double value = 0;
        ParseNumber(action, value);
        _runtime.Input().PushPadAxis(*axis, static_cast<float>(value));
        _runtime.Frame();
        r["value"] = value;
        return r;
    }
    const PadButton button = *PadButtonFromName(name);
    if (action != "up") {
        _runtime.Input().PushPadButton(button, true);
        _runtime.Frame();
    }
    if (action != "down") {
        _runtime.Input().PushPadButton(button, false);
        _runtime.Frame();
    }
    r["action"] = std::string(action);
    return r;
}

Json ScriptDriver::Press(std::string_view path) {
    std::string coveredBy;
    auto result = ui::UiQuery::PressButton(path, &coveredBy);
    Json r = Json::object();
    r["path"] = std::string(path);
    if (result == ui::UiQuery::PressResult::Covered) {
        // Where a player would be stuck, the script stops too.
        return Fail(r, std::string("button ") + std::string(path) + ": " +
                           (coveredBy.empty() ? "a tap at its centre reaches nothing"
                                              : "covered by " + coveredBy));
    }
    if (result != ui::UiQuery::PressResult::Pressed) {
        return Fail(r, std::string("button ") + std::string(path) + ": " +
                           ui::UiQuery::PressResultName(result));
    }
    // One frame for the game to react, so that the next command meets the result of the press.
    _runtime.Frame();
    return r;
}

Json ScriptDriver::Type(std::string_view path, std::string_view text) {
    Json r = Json::object();
    r["path"] = std::string(path);
    GameObject* object = _runtime.GetWorld().Find(path);
    // A missing object and an object without an input field end in the same error.
    ui::InputField* field = object != nullptr ? object->GetComponent<ui::InputField>() : nullptr;
    if (field == nullptr) {
        return Fail(r, "no input field at " + std::string(path));
    }
    if (!field->SetTextFromAutomation(text)) {
        return Fail(r, "input field " + std::string(path) + " does not take input now");
    }
    _runtime.Frame();
    return r;
}

Json ScriptDriver::Screenshot(const std::string& file) {
    Json r = Json::object();
    r["file"] = file;
    // The picture would replace the thing itself (a device, as root), never reach it.
    if (std::string kind = NotAPictureFile(file); !kind.empty()) {
        return Fail(r, "cannot write " + file + ": " + kind + ", not a file for a picture");
    }
    // The picture arrives through a callback while frames run. `done` tells "no answer yet" from
    // success, as `error` is empty in both cases.
    bool done = false;
    std::string error;
    _runtime.Render().RequestCapture([&](std::unique_ptr<Texture> picture) {
        done = true;
        if (picture == nullptr) {
            error = "the frame could not be captured";
            return;
        }
        const std::vector<std::uint8_t> png = ImageCodec::EncodePng(picture->Pixels());
        if (png.empty()) {
            error = "the frame could not be encoded as PNG";
            return;
        }
        // A message left in `error` by the write turns the answer into a failure below.
        AtomicFile::Write(file, {reinterpret_cast<const char*>(png.data()), png.size()}, error);
    });
    for (int i = 0; i < MAX_CAPTURE_FRAMES && !done; ++i) {
        _runtime.Frame();
    }
    if (!done) {
        error = "no frame was drawn within " + std::to_string(MAX_CAPTURE_FRAMES) + " frames";
    }
    if (!error.empty()) {
        return Fail(r, error);
    }
    return r;
}

// The built-in dumps come first, then the registered providers. With no provider, "record" and
// "field" still succeed with null data, while any other name fails.
Json ScriptDriver::Dump(std::string_view what) {
    Json r = Json::object();
    r["what"] = std::string(what);
    if (what == "ui") {
        r["data"] = DumpUi();
        return r;
    }
    if (what == "prefs") {
        auto parsed = json::Parse(SettingsStore::Instance().ToJson());
        // Settings that do not parse show up as an empty object, not as a failure.
        r["data"] = parsed ? *parsed : Json::object();
        return r;
    }
    auto it = _dumps.find(what);
    if (it == _dumps.end()) {
        if (what == "record" || what == "field") {
            r["data"] = nullptr;  // the running scene has no game to describe
            return r;
        }
        return Fail(r, "unknown dump " + std::string(what));
    }
    r["data"] = it->second();
    return r;
}

Json ScriptDriver::DumpUi() {
    Json data = Json::object();
    Json panels = _panelState ? _panelState() : Json::object();
    // Both fields are present even when the provider leaves them out, so a reader need not test
    // for them.
    data["current"] = panels.contains("current") ? panels["current"] : Json(nullptr);
    data["open"] = panels.contains("open") ? panels["open"] : Json::array();
    Json buttons = Json::array();
    for (const auto& b : ui::UiQuery::ActiveButtons()) {
        Json item = Json::object();
        item["path"] = b.Path;
        item["label"] = b.Label;
        item["interactable"] = b.Interactable;
        item["x"] = std::round(b.Center.x);
        item["y"] = std::round(b.Center.y);
        buttons.push_back(std::move(item));
    }
    Json labels = Json::array();
    for (const auto& l : ui::UiQuery::ActiveLabels()) {
        Json item = Json::object();
        item["path"] = l.Path;
        item["text"] = l.Text;
        labels.push_back(std::move(item));
    }
    data["buttons"] = std::move(buttons);
    data["labels"] = std::move(labels);
    return data;
}

// Succeeds at once, without running a frame, when the captured log already holds the text.
Json ScriptDriver::ExpectLog(std::string_view text, double timeoutMs) {
    Json r = Json::object();
    r["text"] = std::string(text);
    double end = NowMs() + timeoutMs;
    while (_log->CountContaining(text) == 0) {
        // Tested only after the log was searched, so a timeout of 0 still finds a line that is
        // already there. A quit or a stop signal ends the wait with the same error as a timeout.
        if (NowMs() >= end || _runtime.GetWorld().QuitRequested() || StopRequested()) {
            return Fail(r, "log line not seen within " +
                               std::to_string(static_cast<int>(timeoutMs)) + " ms");
        }
        _runtime.Frame();
    }
    return r;
}

}  // namespace eng
