#pragma once

#include <spdlog/common.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/LookingWait.h"

namespace spdlog {
class logger;
}

namespace eng {

// Carries log lines from any thread to their loggers on one background thread, in the order they
// were queued. Queuing an info line does not wake that thread: it looks for lines by itself
// (LookingWait: every `interval` while lines come, every `restInterval` after `quietLooks` empty
// looks), so a frame that logs pays a copy into a slot that keeps its buffer, not a thread
// wake-up. Warnings and errors, a queue half full, a flush or a new set of loggers wake it at
// once. Each line keeps the time it was queued.
class LogPipeline {
  public:
    enum Target : unsigned { ToFile = 1u, ToConsoleLines = 2u, ToConsoleMessages = 4u };

    struct Loggers {
        std::shared_ptr<spdlog::logger> File;
        std::shared_ptr<spdlog::logger> ConsoleLines;
        std::shared_ptr<spdlog::logger> ConsoleMessages;
    };

    LogPipeline(std::size_t capacity, std::chrono::milliseconds interval, int quietLooks,
                std::chrono::milliseconds restInterval);
    ~LogPipeline();
    LogPipeline(const LogPipeline&) = delete;
    LogPipeline& operator=(const LogPipeline&) = delete;

    // Everything queued so far goes to the loggers it was queued for; later lines to these.
    void Replace(Loggers loggers);
    // `targets` is a mask of Target. Waits only while the queue is full.
    void Push(spdlog::level::level_enum level, unsigned targets, std::string_view text);
    // Returns once every line queued before it is written and the loggers are flushed.
    void Flush();

  private:
    struct Line {
        spdlog::log_clock::time_point Time;
        spdlog::level::level_enum Level = spdlog::level::info;
        unsigned Targets = 0;
        std::string Text;
    };

    void Loop();
    void Write(const Loggers& loggers, std::vector<Line>& batch, std::size_t count);

    const std::size_t _capacity;
    std::mutex _mutex;
    LookingWait _looking;
    std::condition_variable _space;
    std::condition_variable _done;
    // A ring of slots; each keeps its text's buffer between uses.
    std::vector<Line> _slots;
    std::size_t _head = 0;
    std::size_t _count = 0;
    bool _urgent = false;
    bool _stop = false;
    std::uint64_t _flushAsked = 0;
    std::uint64_t _flushDone = 0;
    Loggers _loggers;
    // Background thread only: the lines being written, swapped out of the ring.
    std::vector<Line> _batch;
    std::thread _thread;
};

}  // namespace eng
