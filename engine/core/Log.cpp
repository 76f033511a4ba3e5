#include "core/Log.h"

#include <spdlog/details/console_globals.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "core/LogFileSink.h"
#include "core/LogPipeline.h"

namespace eng {
namespace {

std::vector<LogCapture*>& ActiveCaptures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

bool& ConsoleShowsFlow() {
    static bool shows = false;
    return shows;
}

Log::ConsoleFilter& ConsoleRule() {
    static Log::ConsoleFilter filter;
    return filter;
}

// Every line goes through the one background thread, so lines keep their order across the
// file and the console, and a frame that logs never waits on the disk or the terminal. 1,024
// slots: a burst larger than that within one look of the thread waits for it. It looks every
// 25 ms while lines come, and every 250 ms after 5 s without one.
LogPipeline& Pipeline() {
    // The console sinks' lock must outlive the thread that writes through them.
    [[maybe_unused]] static const bool consoleLockFirst =
        (spdlog::details::console_mutex::mutex(), true);
    static LogPipeline pipeline(1024, std::chrono::milliseconds(25), 200,
                                std::chrono::milliseconds(250));
    return pipeline;
}

std::shared_ptr<spdlog::logger> MakeLogger(const char* name, std::vector<spdlog::sink_ptr> sinks,
                                           const char* pattern) {
    auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    logger->set_pattern(pattern);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    return logger;
}

// Where lines go, as last configured; read under the log's lock on every line, so the pipeline's
// own loggers (behind its lock) are not asked.
struct Outputs {
    bool Configured = false;
    bool ToFile = false;
    bool ToConsole = false;
};

Outputs& Current() {
    static Outputs outputs;
    return outputs;
}

// The file's logger and the console's two voices (log lines that pass the filter, and the
// program's own messages), handed to the pipeline once it has written what came before.
void ConfigureOutputs(const std::string& filePath, bool toStderr) {
    LogPipeline::Loggers loggers;
    if (!filePath.empty()) {
        // An unwritable log file must not stop the game; stderr still gets the lines.
        auto file = std::make_shared<LogFileSink>(filePath);
        if (file->IsOpen()) {
            loggers.File = MakeLogger("mergeglass", {std::move(file)}, "[%H:%M:%S.%e] [%l] %v");
        }
    }
    if (toStderr) {
        loggers.ConsoleLines =
            MakeLogger("console", {std::make_shared<spdlog::sinks::stderr_sink_mt>()},
                       "[%H:%M:%S.%e] [%l] %v");
        loggers.ConsoleMessages =
            MakeLogger("messages", {std::make_shared<spdlog::sinks::stderr_sink_mt>()}, "%v");
    }
    Current() = {true, loggers.File != nullptr, toStderr};
    Pipeline().Replace(std::move(loggers));
}

spdlog::level::level_enum SpdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Info:
            break;
    }
    return spdlog::level::info;
}

void EnsureConfigured() {
    if (!Current().Configured) {
        ConfigureOutputs({}, true);
    }
}

}  // namespace

void Log::Configure(const std::string& filePath, bool toStderr) {
    std::lock_guard lock(LogMutex());
    ConfigureOutputs(filePath, toStderr);
}

void Log::Shutdown() {
    std::lock_guard lock(LogMutex());
    Pipeline().Flush();
}

void Log::Ready() {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    ActiveCaptures();
    ConsoleRule();
    Pipeline();
}

void Log::SetConsoleFilter(ConsoleFilter filter) {
    std::lock_guard lock(LogMutex());
    ConsoleRule() = std::move(filter);
}

void Log::SetConsoleShowsFlow(bool shows) {
    std::lock_guard lock(LogMutex());
    ConsoleShowsFlow() = shows;
}

void Log::Console(std::string_view message) {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    const unsigned targets = (Current().ToFile ? LogPipeline::ToFile : 0u) |
                             (Current().ToConsole ? LogPipeline::ToConsoleMessages : 0u);
    if (targets != 0) {
        Pipeline().Push(spdlog::level::info, targets, message);
    }
    for (LogCapture* capture : ActiveCaptures()) {
        capture->Append(LogLevel::Info, message);
    }
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message, LogChannel channel) {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    unsigned targets = Current().ToFile ? LogPipeline::ToFile : 0u;
    const bool audience = channel == LogChannel::Main || ConsoleShowsFlow();
    if (Current().ToConsole && audience && (!ConsoleRule() || ConsoleRule()(level, message))) {
        targets |= LogPipeline::ToConsoleLines;
    }
    if (targets != 0) {
        Pipeline().Push(SpdLevel(level), targets, message);
    }
    for (LogCapture* capture : ActiveCaptures()) {
        capture->Append(level, message);
    }
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

LogCapture::LogCapture() : LogCapture(0) {}

LogCapture::LogCapture(std::size_t maxBytes) : _maxBytes(maxBytes) {
    std::lock_guard lock(LogMutex());
    ActiveCaptures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& captures = ActiveCaptures();
    std::erase(captures, this);
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
    _bytes += text.size();
    if (_maxBytes > 0 && _bytes > _maxBytes) {
        std::size_t drop = 0;
        std::size_t dropped = 0;
        while (drop < _lines.size() && _bytes - dropped > _maxBytes / 2) {
            dropped += _lines[drop++].Text.size();
        }
        _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(drop));
        _bytes -= dropped;
    }
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(LogMutex());
    std::size_t n = 0;
    for (const auto& line : _lines) {
        n += line.Text == text ? 1 : 0;
    }
    return n;
}

std::size_t LogCapture::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::size_t n = 0;
    for (const auto& line : _lines) {
        n += (line.Text == text && line.Level == level) ? 1 : 0;
    }
    return n;
}

std::size_t LogCapture::CountContaining(std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    std::size_t n = 0;
    for (const auto& line : _lines) {
        n += line.Text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace eng
