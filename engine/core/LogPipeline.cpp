/*
 * Moves log lines from the threads that produce them to up to three spdlog loggers through a fixed
 * ring of slots. Push fills the slot after the newest line under the mutex; Loop, on the one
 * background thread, swaps the whole ring content into a batch, then formats and writes it with
 * the mutex released. Flush and Replace rely on a pair of counters that Loop answers after
 * writing. Shutdown sets a flag, and Loop returns only once the ring is drained.
 */
#include "core/LogPipeline.h"

#include <spdlog/logger.h>

#include <algorithm>

namespace eng {
namespace {

// What a slot's text keeps between lines; a longer line's buffer is given back once written.
constexpr std::size_t SLOT_TEXT = 256;
constexpr std::size_t KEPT_TEXT = 4096;

// Sizes the ring and the batch alike, since one look may take a full ring.
template <class Line>
void Reserve(std::vector<Line>& lines, std::size_t count) {
    lines.resize(count);
    for (auto& line : lines) {
        line.Text.reserve(SLOT_TEXT);
    }
}

}  // namespace

LogPipeline::LogPipeline(std::size_t capacity, std::chrono::milliseconds interval, int quietLooks,
                         std::chrono::milliseconds restInterval)
    : _capacity(std::max<std::size_t>(capacity, 2)), _looking(interval, quietLooks, restInterval) {
    Reserve(_slots, _capacity);
    Reserve(_batch, _capacity);
    // Started last, because Loop uses the slots and the batch straight away.
    _thread = std::thread([this] { Loop(); });
}

LogPipeline::~LogPipeline() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _looking.Tell();
    if (_thread.joinable()) {
        _thread.join();
    }
}

// A line that another thread queues between the flush and the swap goes to the new loggers.
void LogPipeline::Replace(Loggers loggers) {
    Flush();
    std::lock_guard lock(_mutex);
    _loggers = std::move(loggers);
}

void LogPipeline::Push(spdlog::level::level_enum level, unsigned targets, std::string_view text) {
    // Taken before the lock, so time spent waiting for space does not shift the line's stamp.
    const spdlog::log_clock::time_point now = spdlog::log_clock::now();
    bool wake = false;
    {
        std::unique_lock lock(_mutex);
        if (_count == _capacity) {
            _urgent = true;
            _looking.Tell();
            _space.wait(lock, [this] { return _count < _capacity || _stop; });
            if (_count == _capacity) {
                return;  // stopping: nobody is left to write it
            }
        }
        // The ring wraps: with capacity 4, head 3 and 2 lines queued, the next goes to slot (3 +
        // 2) % 4 = 1.
        Line& slot = _slots[(_head + _count) % _capacity];
        slot.Time = now;
        slot.Level = level;
        slot.Targets = targets;
        slot.Text.assign(text);
        ++_count;
        if (level >= spdlog::level::warn || _count * 2 >= _capacity) {
            _urgent = true;
            wake = true;
        }
    }
    if (wake) {
        _looking.Tell();
    }
}

void LogPipeline::Flush() {
    std::unique_lock lock(_mutex);
    // Each caller waits for its own number; one pass of Loop may answer several at once.
    const std::uint64_t asked = ++_flushAsked;
    _urgent = true;
    _looking.Tell();
    _done.wait(lock, [this, asked] { return _flushDone >= asked; });
}

void LogPipeline::Write(const Loggers& loggers, std::vector<Line>& batch, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Line& line = batch[i];
        const spdlog::string_view_t text(line.Text.data(), line.Text.size());
        if ((line.Targets & ToFile) != 0 && loggers.File) {
            loggers.File->log(line.Time, spdlog::source_loc{}, line.Level, text);
        }
        if ((line.Targets & ToConsoleLines) != 0 && loggers.ConsoleLines) {
            loggers.ConsoleLines->log(line.Time, spdlog::source_loc{}, line.Level, text);
        }
        if ((line.Targets & ToConsoleMessages) != 0 && loggers.ConsoleMessages) {
            loggers.ConsoleMessages->log(line.Time, spdlog::source_loc{}, line.Level, text);
        }
        // Assigning a short text would keep the big buffer, so it is swapped away; this buffer
        // returns to the ring at a later swap.
        if (line.Text.capacity() > KEPT_TEXT) {
            std::string().swap(line.Text);
            line.Text.reserve(SLOT_TEXT);
        }
    }
}

void LogPipeline::Loop() {
    std::unique_lock lock(_mutex);
    bool found = false;
    while (true) {
        // Lines queued meanwhile wait for the next look too: only what cannot wait says so.
        _looking.Wait(lock, found, [this] { return _urgent || _stop; });
        _urgent = false;
        // Read under the same lock as the count, so lines queued before this request are in this
        // batch or an earlier one.
        const std::uint64_t flushAsked = _flushAsked;
        const bool stopping = _stop;
        const std::size_t count = _count;
        found = count > 0;
        for (std::size_t i = 0; i < count; ++i) {
            Line& slot = _slots[(_head + i) % _capacity];
            Line& taken = _batch[i];
            taken.Time = slot.Time;
            taken.Level = slot.Level;
            taken.Targets = slot.Targets;
            // Exchanges buffers instead of copying; the slot's leftover text is overwritten by the
            // next Push.
            taken.Text.swap(slot.Text);
        }
        _head = (_head + count) % _capacity;
        _count = 0;
        // The copied pointers keep the loggers alive while Write runs unlocked.
        const Loggers loggers = _loggers;
        lock.unlock();
        if (count > 0) {
            _space.notify_all();
            Write(loggers, _batch, count);
        }
        if (flushAsked > _flushDone || stopping) {
            for (const auto& logger :
                 {loggers.File, loggers.ConsoleLines, loggers.ConsoleMessages}) {
                if (logger) {
                    logger->flush();
                }
            }
        }
        lock.lock();
        if (flushAsked > _flushDone) {
            _flushDone = flushAsked;
            _done.notify_all();
        }
        // Lines queued during the last write get another round; the stop flag stays set, so the
        // wait does not hold it up.
        if (stopping && _count == 0) {
            _space.notify_all();
            return;
        }
    }
}

}  // namespace eng
