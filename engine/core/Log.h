#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Who a line is for. Main: whoever runs the program (its problems reach the terminal, through
// the console filter). Flow: the game's developers (its own notes on its flow, such as "Damage 6"
// or "Start session Default", written at whatever level the game gives them): the file keeps
// them exactly as any line, the terminal shows them only when it shows every line.
enum class LogChannel { Main, Flow };

// The one log facade. Message texts are written exactly as given: callers own the wording.
// Safe to call before Log::Configure (then it writes to stderr only).
class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message,
                      LogChannel channel = LogChannel::Main);

    // Sends log lines to stderr and, when filePath is not empty, to that file as well; the file
    // keeps the runs before it and is capped by rotation (LogFileSink).
    static void Configure(const std::string& filePath, bool toStderr = true);
    static void Shutdown();
    // Sets the log up (to stderr) unless it already is. A long-lived object whose thread may log
    // while the program ends calls it before it is made, so the log is torn down after it.
    static void Ready();

    // Which lines the console (stderr) shows; the file keeps every line. None set: all of them.
    using ConsoleFilter = std::function<bool(LogLevel level, std::string_view message)>;
    static void SetConsoleFilter(ConsoleFilter filter);
    // Whether flow lines reach the console too (a verbose run); off until set.
    static void SetConsoleShowsFlow(bool shows);
    // A message of the program to the person at the terminal: always on the console, as it
    // stands (no time or level), and an info line in the file.
    static void Console(std::string_view message);
};

// The flow channel's lines, at their level.
class FlowLog {
  public:
    static void Info(std::string_view message) {
        Log::Write(LogLevel::Info, message, LogChannel::Flow);
    }
    static void Warning(std::string_view message) {
        Log::Write(LogLevel::Warning, message, LogChannel::Flow);
    }
    static void Error(std::string_view message) {
        Log::Write(LogLevel::Error, message, LogChannel::Flow);
    }
};

// Records every line written while it lives; for tests and the automation driver's expect-log.
// Several captures may be active at once; each sees every line. Lines from other threads are
// appended under the log's lock.
class LogCapture {
  public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    LogCapture();
    // Keeps at most about maxBytes of text: past that the oldest half goes (a long-running
    // script must not keep every line it ever saw). 0: keeps everything.
    explicit LogCapture(std::size_t maxBytes);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How often exactly this text was written (at any level, or at the given one).
    std::size_t Count(std::string_view text) const;
    std::size_t Count(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    // Lines whose text contains the fragment.
    std::size_t CountContaining(std::string_view fragment) const;
    const std::vector<Line>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

    // Internal: called by the log facade.
    void Append(LogLevel level, std::string_view text);

  private:
    std::vector<Line> _lines;
    std::size_t _maxBytes = 0;
    std::size_t _bytes = 0;
};

const char* LogLevelName(LogLevel level);

}  // namespace eng

// Logs `message` as an error and returns from the calling function when `condition` holds. For
// what a component cannot work without (its body, its transform), checked once where it wakes
// rather than at every use.
#define MG_FAIL_COND_MSG(condition, message) \
    do {                                     \
        if (condition) {                     \
            ::eng::Log::Error(message);      \
            return;                          \
        }                                    \
    } while (false)
