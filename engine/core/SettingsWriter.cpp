/*
 * Runs a background thread that keeps its own copy of the settings, brings it up to date from
 * handed-over changes and writes it out as JSON. Callers add to one pending batch under the mutex;
 * the loop takes the whole batch, applies it unlocked and in order, and writes at most once for
 * it, so several hand-overs can share one write. Waiters sleep on _idle, which is signalled when a
 * composition is settled and when a batch ends with nothing further pending.
 */
#include "core/SettingsWriter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/SettingsComposition.h"

namespace eng {

SettingsWriter::SettingsWriter() {
    _thread = std::thread([this] { Loop(); });
}

SettingsWriter::~SettingsWriter() {
    // Pending work, including a requested write, is finished before the thread is told to stop.
    WaitIdle();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _looking.Tell();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void SettingsWriter::Reset(SettingsMap values) {
    {
        std::lock_guard lock(_mutex);
        // Values still pending belonged to the values being replaced; a composition is kept, so
        // whoever waits for it is answered.
        std::erase_if(_pending.Changes,
                      [](const Change& change) { return change.Composition == nullptr; });
        // Loop installs this map before it applies the batch's changes, so the compositions kept
        // above land on top of the new values.
        _pending.Replace = std::move(values);
        _hasPending = true;
    }
    _looking.Tell();
}

void SettingsWriter::Hand(const std::string& path, std::vector<Change>& changes, bool write,
                          bool now) {
    {
        std::lock_guard lock(_mutex);
        std::vector<Change>& pending = _pending.Changes;
        for (Change& change : changes) {
            if (change.ClearAll) {
                // What a clear wipes out need not be applied; compositions still run (their
                // log lines are written) and earlier clears stay before them.
                std::erase_if(pending, [](const Change& earlier) {
                    return earlier.Composition == nullptr && !earlier.ClearAll;
                });
            }
            pending.push_back(std::move(change));
        }
        if (write) {
            _pending.Path = path;
            _pending.Write = true;
        }
        _hasPending = true;
    }
    changes.clear();
    if (now) {
        _looking.Tell();
    }
}

void SettingsWriter::DropCompositions() {
    {
        std::lock_guard lock(_mutex);
        std::erase_if(_pending.Changes, [](const Change& change) {
            if (change.Composition == nullptr) {
                return false;
            }
            // Waiters see Failed and return instead of waiting for a text that will not be built.
            // Only compositions still pending are affected; one the loop has already taken runs
            // on.
            change.Composition->_state.store(SettingsComposition::Failed,
                                             std::memory_order_release);
            return true;
        });
    }
    _idle.notify_all();
}

void SettingsWriter::WaitIdle() {
    // Wakes the writer first; otherwise the wait would last until its next look.
    _looking.Tell();
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_hasPending && !_busy; });
}

void SettingsWriter::WaitComposed(const SettingsComposition& composition) {
    _looking.Tell();
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&composition] {
        return composition._state.load(std::memory_order_acquire) != SettingsComposition::Waiting;
    });
}

std::size_t SettingsWriter::WritesCompleted() const {
    std::lock_guard lock(_mutex);
    return _writesCompleted;
}

std::string SettingsWriter::ToText(const SettingsMap& values) {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : values) {
        const auto& key = entry.first;
        std::visit(
            [&root, &key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) {
                    // A float with an integral value must still read back as a float.
                    root[key] = json::FloatValue(v);
                } else {
                    root[key] = v;
                }
            },
            entry.second);
    }
    // With replace, invalid UTF-8 in a value becomes U+FFFD instead of making dump throw.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Copies the text into _written rather than moving it, because the frame thread takes _text for
// its own map afterwards. A false result or an exception from the composition leaves the old value
// in _written and ends as Failed, so a waiter is still answered.
void SettingsWriter::Compose(SettingsComposition& composition) {
    bool composed = false;
    try {
        composed = composition.Compose(composition._text);
        if (composed) {
            auto it = _written.find(composition._key);
            std::string* held =
                it != _written.end() ? std::get_if<std::string>(&it->second) : nullptr;
            if (held != nullptr) {
                held->assign(composition._text);  // keeps the buffer of the value it replaces
            } else {
                _written.insert_or_assign(composition._key, composition._text);
            }
        }
    } catch (...) {
        composed = false;
    }
    {
        // Under the lock, so a frame waiting for it cannot miss the change. The frame may take
        // the object back at once: it is not touched after this.
        std::lock_guard lock(_mutex);
        composition._state.store(
            composed ? SettingsComposition::Composed : SettingsComposition::Failed,
            std::memory_order_release);
    }
    _idle.notify_all();
}

// A change that is no clear, holds no composition and has no value means the key was deleted.
void SettingsWriter::Apply(Change& change) {
    if (change.ClearAll) {
        _written.clear();
    } else if (change.Composition != nullptr) {
        Compose(*change.Composition);
    } else if (change.Value) {
        _written.insert_or_assign(std::move(change.Key), std::move(*change.Value));
    } else if (auto it = _written.find(change.Key); it != _written.end()) {
        _written.erase(it);
    }
}

void SettingsWriter::Loop() {
    std::unique_lock lock(_mutex);
    bool found = false;
    while (true) {
        _looking.Wait(lock, found, [this] { return _stop || _hasPending; });
        found = _hasPending;
        if (!found) {
            if (_stop) {
                return;  // stopping, nothing left
            }
            continue;
        }
        std::optional<SettingsMap> replace = std::move(_pending.Replace);
        _pending.Replace.reset();
        _work.swap(_pending.Changes);
        const bool write = _pending.Write;
        if (write) {
            _workPath = _pending.Path;
        }
        _pending.Write = false;
        _hasPending = false;
        // Set under the same lock that clears _hasPending, so WaitIdle cannot see both false while
        // the batch is still being worked on.
        _busy = true;
        // _written, _work and _workPath are touched only on this thread, so callers can hand over
        // changes during a slow write.
        lock.unlock();
        if (replace) {
            _written = std::move(*replace);
        }
        for (Change& change : _work) {
            Apply(change);
        }
        _work.clear();
        if (write && !_workPath.empty()) {
            AtomicFile::Write(_workPath, ToText(_written));
        }
        lock.lock();
        _busy = false;
        if (write) {
            ++_writesCompleted;
        }
        // Changes handed over during the write keep WaitIdle waiting for another round.
        if (!_hasPending) {
            _idle.notify_all();
        }
    }
}

}  // namespace eng
