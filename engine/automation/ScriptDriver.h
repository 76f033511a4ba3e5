#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Json.h"

namespace eng {

class EngineRuntime;
class LogCapture;

// Runs automation commands against a running game, one command per line, one JSON answer per
// command. Every answer has "cmd" and "ok"; a failed command adds "error" and makes Failed()
// true. Coordinates are pixels of the 1080x1920 reference canvas, origin top-left, y down,
// whatever the window size.
//
//   wait MS              runs frames for MS milliseconds (of the virtual clock when it is on)
//   frames N             runs N frames
//   tap X Y              touch down and up at a point
//   drag X0 Y0 X1 Y1 MS  touch down, move over MS milliseconds, release
//   key NAME [down|up|press]   a key (InputNames.h); press (the default) is down, a frame, up
//   wheel X Y NOTCHES    the mouse wheel over a point, positive away from the player
//   pad NAME [down|up|press]   a pad button, as key; "pad AXIS VALUE" leans a stick or trigger
//   press PATH           clicks the button at an object path ("Canvas/MainMenu/Play")
//   type PATH TEXT       types into the input field at PATH (the rest of the line is the text)
//   focus on|off         the app gains or loses focus
//   screenshot FILE      writes the next drawn frame as PNG
//   dump record|field|ui|prefs
//   expect-log TEXT      waits (default 5000 ms) until a log line containing TEXT was written
//                        since the driver started (the last 8 MiB of lines are looked back
//                        over); "expect-log 2000 TEXT" sets the time-out
//   quit                 ends the run
class ScriptDriver {
  public:
    using DumpProvider = std::function<Json()>;

    explicit ScriptDriver(EngineRuntime& runtime);
    ~ScriptDriver();

    // Game hooks for `dump record` / `dump field`, and for the "current"/"open" panel state of
    // `dump ui` (an object {"current": ..., "open": [...]}).
    void SetDumpProvider(std::string_view what, DumpProvider provider);
    void SetPanelStateProvider(DumpProvider provider);

    // Upper bounds of what one line may ask for; more is refused, not clamped.
    static constexpr double MAX_DURATION_MS = 3'600'000.0;  // wait, drag and expect-log
    static constexpr double MAX_FRAMES = 1'000'000.0;
    static constexpr double MAX_COORDINATE = 100'000.0;  // reference-canvas pixels, either sign
    static constexpr double MAX_NOTCHES = 100.0;

    // Runs one command line and returns its answer. A line that breaks the grammar (unknown
    // command, missing or extra arguments, a number out of its bounds, a control character)
    // answers "ok": false with the reason and does nothing. A stop signal (SIGTERM, SIGINT)
    // ends a running command within a frame; it then answers "ok": false.
    Json Execute(std::string_view line);
    // The reason a line would be refused, or empty when it is well formed.
    static std::string CheckLine(std::string_view line);
    // Runs every line of the stream, writing each answer as one line to `out`. Stops at quit or
    // at the end of input or a stop signal. Returns the number of failed commands.
    int RunScript(std::istream& in, std::ostream& out);
    bool Failed() const { return _failures > 0; }
    bool QuitRequested() const { return _quit; }

  private:
    Json Wait(double milliseconds);
    Json Tap(float x, float y);
    Json Drag(float x0, float y0, float x1, float y1, double milliseconds);
    Json Key(std::string_view name, std::string_view action);
    Json Wheel(float x, float y, double notches);
    Json Pad(std::string_view name, std::string_view action);
    Json Press(std::string_view path);
    Json Type(std::string_view path, std::string_view text);
    Json Screenshot(const std::string& file);
    Json Dump(std::string_view what);
    Json ExpectLog(std::string_view text, double timeoutMs);
    Json DumpUi();
    void RunFor(double milliseconds);
    double NowMs() const;

    EngineRuntime& _runtime;
    std::unique_ptr<LogCapture> _log;
    std::map<std::string, DumpProvider, std::less<>> _dumps;
    DumpProvider _panelState;
    int _failures = 0;
    bool _quit = false;
};

}  // namespace eng
