#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/LookingWait.h"

namespace eng {

class SettingsComposition;

using SettingsValue = std::variant<int, float, std::string>;
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

// The settings store's background writer. It keeps its own copy of the stored values, takes
// changed entries from the frame thread, composes the texts handed to it as snapshots, turns the
// whole copy into JSON text and writes it atomically. Handing over costs the frame a lock and a
// move: no text is built there, and once warm nothing is allocated. Unless told to start now, the
// writer finds what was handed over when it next looks (every LOOK_INTERVAL while saves keep
// coming, every REST_INTERVAL after QUIET_LOOKS empty looks), so a frame that saves does not pay
// for waking a thread; waiting for it wakes it at once.
class SettingsWriter {
  public:
    struct Change {
        std::string Key;
        std::optional<SettingsValue> Value;  // none: the key was deleted
        // Set: the key and its text come from this composition, built here.
        SettingsComposition* Composition = nullptr;
        // Every value is dropped at this point (Key and Value unused).
        bool ClearAll = false;
    };

    SettingsWriter();
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Replaces the writer's copy (the values just read from the file) without writing.
    void Reset(SettingsMap values);
    static constexpr std::chrono::milliseconds LOOK_INTERVAL{50};
    static constexpr int QUIET_LOOKS = 100;
    static constexpr std::chrono::milliseconds REST_INTERVAL{500};

    // Appends `changes` (taken out; the list keeps its capacity) to what the writer has still to
    // apply, in order; with `write`, the result is then written to path. With `now`, the writer
    // starts at once instead of at its next look.
    void Hand(const std::string& path, std::vector<Change>& changes, bool write, bool now = false);
    // Compositions not started yet are given up (marked failed) instead of composed.
    void DropCompositions();
    // Returns once everything handed over is applied and, where asked, on disk.
    void WaitIdle();
    // Returns once the composition handed over is composed (or failed).
    void WaitComposed(const SettingsComposition& composition);
    std::size_t WritesCompleted() const;

    // The values as the file holds them: one JSON object, floats always with a decimal point.
    static std::string ToText(const SettingsMap& values);

  private:
    struct Batch {
        std::optional<SettingsMap> Replace;
        std::vector<Change> Changes;
        std::string Path;
        bool Write = false;
    };

    void Loop();
    void Apply(Change& change);
    void Compose(SettingsComposition& composition);

    mutable std::mutex _mutex;
    LookingWait _looking{LOOK_INTERVAL, QUIET_LOOKS, REST_INTERVAL};
    std::condition_variable _idle;
    Batch _pending;
    bool _hasPending = false;
    bool _busy = false;
    bool _stop = false;
    std::size_t _writesCompleted = 0;
    // Writer thread only: its copy of the values and the list it works through (swapped with the
    // pending one, so both keep their capacity).
    SettingsMap _written;
    std::vector<Change> _work;
    std::string _workPath;
    std::thread _thread;
};

}  // namespace eng
