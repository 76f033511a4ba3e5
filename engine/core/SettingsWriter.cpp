#include "core/SettingsWriter.h"

#include <nlohmann/json.hpp>

#include "core/AtomicFile.h"
#include "core/Json.h"

namespace eng {

SettingsWriter::SettingsWriter() {
    _thread = std::thread([this] { Loop(); });
}

SettingsWriter::~SettingsWriter() {
    WaitIdle();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void SettingsWriter::Reset(SettingsMap values) {
    {
        std::lock_guard lock(_mutex);
        if (!_pending) {
            _pending.emplace(Batch{});
        }
        // Whatever was pending belonged to the values being replaced.
        _pending->Replace = std::move(values);
        _pending->ClearFirst = false;
        _pending->Changes.clear();
    }
    _wake.notify_one();
}

void SettingsWriter::Hand(const std::string& path, bool clearFirst,
                          std::vector<Change>&& changes) {
    {
        std::lock_guard lock(_mutex);
        if (!_pending) {
            _pending.emplace(Batch{});
        }
        Batch& batch = *_pending;
        if (clearFirst) {
            batch.Changes.clear();
            batch.ClearFirst = true;
        }
        if (batch.Changes.empty()) {
            batch.Changes = std::move(changes);
        } else {
            for (Change& change : changes) {
                batch.Changes.push_back(std::move(change));
            }
        }
        batch.Path = path;
        batch.Write = true;
    }
    _wake.notify_one();
}

void SettingsWriter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_pending && !_busy; });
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
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SettingsWriter::Loop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || _pending.has_value(); });
        if (!_pending) {
            return;  // stopping, nothing left
        }
        Batch batch = std::move(*_pending);
        _pending.reset();
        _busy = true;
        lock.unlock();
        if (batch.Replace) {
            _written = std::move(*batch.Replace);
        }
        if (batch.ClearFirst) {
            _written.clear();
        }
        for (Change& change : batch.Changes) {
            if (change.Value) {
                _written.insert_or_assign(std::move(change.Key), std::move(*change.Value));
            } else if (auto it = _written.find(change.Key); it != _written.end()) {
                _written.erase(it);
            }
        }
        if (batch.Write && !batch.Path.empty()) {
            AtomicFile::Write(batch.Path, ToText(_written));
        }
        lock.lock();
        _busy = false;
        if (batch.Write) {
            ++_writesCompleted;
        }
        if (!_pending) {
            _idle.notify_all();
        }
    }
}

}  // namespace eng
