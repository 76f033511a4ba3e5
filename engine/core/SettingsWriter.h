#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace eng {

using SettingsValue = std::variant<int, float, std::string>;
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

// The settings store's background writer. It keeps its own copy of the stored values, takes
// batches of changed entries from the frame thread, turns the whole copy into JSON text and
// writes it atomically. Handing over costs the frame a lock and a move: no text is built there.
class SettingsWriter {
  public:
    struct Change {
        std::string Key;
        std::optional<SettingsValue> Value;  // none: the key was deleted
    };

    SettingsWriter();
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Replaces the writer's copy (the values just read from the file) without writing.
    void Reset(SettingsMap values);
    // Applies the changes, in order, after dropping every value first when clearFirst, then
    // writes the result to path. Batches handed over before the writer got to them are merged.
    void Hand(const std::string& path, bool clearFirst, std::vector<Change>&& changes);
    // Returns once every batch handed over is on disk.
    void WaitIdle();
    std::size_t WritesCompleted() const;

    // The values as the file holds them: one JSON object, floats always with a decimal point.
    static std::string ToText(const SettingsMap& values);

  private:
    struct Batch {
        std::optional<SettingsMap> Replace;
        bool ClearFirst = false;
        std::vector<Change> Changes;
        std::string Path;
        bool Write = false;
    };

    void Loop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<Batch> _pending;
    bool _busy = false;
    bool _stop = false;
    std::size_t _writesCompleted = 0;
    SettingsMap _written;  // writer thread only
    std::thread _thread;
};

}  // namespace eng
