#include "core/Log.h"

#include <spdlog/async.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/LogFileSink.h"

namespace eng {
namespace {

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

std::vector<LogCapture*>& ActiveCaptures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::ConsoleFilter& ConsoleRule() {
    static Log::ConsoleFilter filter;
    return filter;
}

// Every logger writes from the one background thread, so lines keep their order across them.
std::shared_ptr<spdlog::details::thread_pool> WriterPool() {
    static std::shared_ptr<spdlog::details::thread_pool> pool =
        std::make_shared<spdlog::details::thread_pool>(8192, 1);
    return pool;
}

std::shared_ptr<spdlog::logger> MakeAsync(const char* name, std::vector<spdlog::sink_ptr> sinks,
                                          const char* pattern) {
    auto logger = std::make_shared<spdlog::async_logger>(name, sinks.begin(), sinks.end(),
                                                         WriterPool(),
                                                         spdlog::async_overflow_policy::block);
    logger->set_pattern(pattern);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    return logger;
}

// The console's two voices: log lines that pass the filter, and the program's own messages.
struct ConsoleLoggers {
    std::shared_ptr<spdlog::logger> Lines;
    std::shared_ptr<spdlog::logger> Messages;
};

ConsoleLoggers& Consoles() {
    static ConsoleLoggers consoles;
    return consoles;
}

void MakeConsoles(bool toStderr) {
    ConsoleLoggers& consoles = Consoles();
    if (!toStderr) {
        consoles = {};
        return;
    }
    consoles.Lines = MakeAsync("console", {std::make_shared<spdlog::sinks::stderr_sink_mt>()},
                               "[%H:%M:%S.%e] [%l] %v");
    consoles.Messages =
        MakeAsync("messages", {std::make_shared<spdlog::sinks::stderr_sink_mt>()}, "%v");
}

// The file's logger; the console has its own.
std::shared_ptr<spdlog::logger> MakeLogger(const std::string& filePath) {
    std::vector<spdlog::sink_ptr> sinks;
    if (!filePath.empty()) {
        // An unwritable log file must not stop the game; stderr still gets the lines.
        auto file = std::make_shared<LogFileSink>(filePath);
        if (file->IsOpen()) {
            sinks.push_back(std::move(file));
        }
    }
    // Lines are written by a background thread, so a frame that logs never waits on the disk
    // or the terminal; the queue blocks only if it ever fills.
    return MakeAsync("mergeglass", std::move(sinks), "[%H:%M:%S.%e] [%l] %v");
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
    if (!Logger()) {
        Logger() = MakeLogger({});
        MakeConsoles(true);
    }
}

}  // namespace

void Log::Configure(const std::string& filePath, bool toStderr) {
    std::lock_guard lock(LogMutex());
    Logger() = MakeLogger(filePath);
    MakeConsoles(toStderr);
}

void Log::Shutdown() {
    std::lock_guard lock(LogMutex());
    for (const auto& logger : {Logger(), Consoles().Lines, Consoles().Messages}) {
        if (logger) {
            logger->flush();
        }
    }
}

void Log::Ready() {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    ActiveCaptures();
    ConsoleRule();
}

void Log::SetConsoleFilter(ConsoleFilter filter) {
    std::lock_guard lock(LogMutex());
    ConsoleRule() = std::move(filter);
}

void Log::Console(std::string_view message) {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    Logger()->info("{}", message);
    if (Consoles().Messages) {
        Consoles().Messages->info("{}", message);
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

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    EnsureConfigured();
    const spdlog::level::level_enum spd = SpdLevel(level);
    Logger()->log(spd, "{}", message);
    if (Consoles().Lines && (!ConsoleRule() || ConsoleRule()(level, message))) {
        Consoles().Lines->log(spd, "{}", message);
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
