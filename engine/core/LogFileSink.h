#pragma once

#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <mutex>
#include <string>

namespace eng {

// The log file: "<name>", with the runs before it kept as "<name>.1" (the last run), "<name>.2"
// and so on. Opening it moves the older files one step back; a file that grows past its limit is
// moved back the same way during the run, so the files together never hold more than
// (generations + 1) × maxBytes. Each line goes to the kernel as it is written (no user-space
// buffer), so a killed process loses at most the lines still queued for writing.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 8u << 20;
    static constexpr int DEFAULT_GENERATIONS = 3;

    LogFileSink(std::string path, std::size_t maxBytes = DEFAULT_MAX_BYTES,
                int generations = DEFAULT_GENERATIONS);
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    bool IsOpen() const { return _fd >= 0; }

    // Writes text to the log file most recently opened, straight from a signal handler: only
    // async-signal-safe calls. Does nothing when no log file is open.
    static void WriteFromSignalHandler(const char* text, std::size_t length);
    // The descriptor of that file, or -1 (for a crash backtrace written by the handler).
    static int CurrentDescriptor();

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

  private:
    void Open();
    void Rotate();

    std::string _path;
    std::size_t _maxBytes;
    int _generations;
    int _fd = -1;
    std::size_t _written = 0;
};

}  // namespace eng
