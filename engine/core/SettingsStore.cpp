#include "core/SettingsStore.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"

namespace eng {
namespace {
constexpr double WRITE_BEHIND_SECONDS = 1.0;
constexpr const char* FILE_NAME = "prefs.json";
}  // namespace

SettingsStore& SettingsStore::Instance() {
    // The writer logs the texts it composes, possibly while the program ends: the log is made
    // first, so it is torn down after the store.
    static const bool logReady = (Log::Ready(), true);
    (void)logReady;
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    if (_filePath.empty()) {
        // Nothing can read a store kept in memory any more, and at the program's end the log a
        // composition writes to may be gone already.
        _writer.DropCompositions();
    }
    Close();
}

void SettingsStore::Open(const std::string& directory) {
    Close();
    _values.clear();
    _handing.clear();
    _dirty = false;
    _clearedAll = false;
    _changed.clear();
    _directory = directory;
    _filePath = directory.empty() ? std::string{} : directory + "/" + FILE_NAME;
    if (!_filePath.empty()) {
        AtomicFile::EnsureDirectory(directory);
        Load();
    }
    // The writer starts from what the file held; from now on it hears only of changes.
    _writer.Reset(_values);
}

void SettingsStore::Close() {
    if (!_filePath.empty()) {
        FlushAndWait();
    } else {
        AwaitComposed();
    }
    _filePath.clear();
    _directory.clear();
}

void SettingsStore::Load() {
    AtomicFile::ReadResult read = AtomicFile::ReadLimited(_filePath);
    if (read.Status == AtomicFile::ReadStatus::Missing) {
        return;  // first start
    }
    if (read.Status != AtomicFile::ReadStatus::Read) {
        // Not a file a game wrote (a FIFO, a device, a link to one, something far too big):
        // kept aside unread, like an unreadable one.
        auto aside = AtomicFile::MoveAside(_filePath);
        Log::Error("Settings file " + _filePath + " cannot be read (" + read.Reason +
                   "); kept as " + aside.value_or("(could not move)") +
                   " and starting with empty settings");
        return;
    }
    const std::string* text = &read.Text;
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        auto aside = AtomicFile::MoveAside(_filePath);
        Log::Error("Settings file " + _filePath + " is unreadable; kept as " +
                   aside.value_or("(could not move)") + " and starting with empty settings");
        return;
    }
    if (std::vector<std::string> duplicates = json::DuplicateTopLevelKeys(*text);
        !duplicates.empty()) {
        std::string names;
        for (const std::string& key : duplicates) {
            names += (names.empty() ? "" : ", ") + key;
        }
        std::string copy = _filePath + ".unread";
        AtomicFile::Write(copy, *text);
        Log::Warning("Settings file " + _filePath + " holds keys more than once (" + names +
                     "); the last of each is used, original kept as " + copy);
    }
    bool skipped = false;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            _values[key] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            auto v = value.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) {
                skipped = true;
                continue;
            }
            _values[key] = static_cast<int>(v);
        } else if (value.is_number_float()) {
            _values[key] = static_cast<float>(value.get<double>());
        } else {
            skipped = true;
        }
    }
    if (skipped) {
        // Keep the original bytes: the next write would otherwise drop what we could not read.
        std::string copy = _filePath + ".unread";
        AtomicFile::Write(copy, *text);
        Log::Warning("Settings file " + _filePath +
                     " holds values of unknown types; original kept as " + copy);
    }
}

bool SettingsStore::HasKey(std::string_view key) const {
    AwaitComposed(key);
    return _values.find(key) != _values.end();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    AwaitComposed(key);
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    if (const int* v = std::get_if<int>(&it->second)) {
        return *v;
    }
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    AwaitComposed(key);
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    if (const float* v = std::get_if<float>(&it->second)) {
        return *v;
    }
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    AwaitComposed(key);
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::string(defaultValue);
    }
    if (const std::string* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Supersede(key);
    _values.insert_or_assign(std::string(key), value);
    MarkChanged(key);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Supersede(key);
    _values.insert_or_assign(std::string(key), value);
    MarkChanged(key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    SetStringMoved(key, std::string(value));
}

void SettingsStore::SetStringMoved(std::string_view key, std::string&& value) {
    Supersede(key);
    if (auto it = _values.find(key); it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    MarkChanged(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    // A key whose first value is still being composed is not in _values yet, but the writer
    // would store it: the delete must reach the writer too.
    const bool wasComposing = Supersede(key);
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
        MarkChanged(key);
    } else if (wasComposing) {
        MarkChanged(key);
    }
}

void SettingsStore::SetComposed(std::string_view key, SettingsComposition& composition) {
    Supersede(key);
    composition._key.assign(key);
    composition._state.store(SettingsComposition::Waiting, std::memory_order_relaxed);
    composition._superseded = false;
    // Everything changed before goes ahead of it, so the writer applies all in the order it was
    // done; the file itself is still written behind.
    CollectChanges();
    _handing.push_back({{}, std::nullopt, &composition, false});
    _composing.push_back(&composition);
    _writer.Hand(_filePath, _handing, false);
    MarkDirty();
}

bool SettingsStore::Supersede(std::string_view key) {
    bool found = false;
    for (SettingsComposition* composition : _composing) {
        if (!composition->_superseded && composition->_key == key) {
            composition->_superseded = true;
            found = true;
        }
    }
    return found;
}

void SettingsStore::AwaitComposed(std::string_view key) const {
    if (_composing.empty()) {
        return;
    }
    const SettingsComposition* last = nullptr;
    for (const SettingsComposition* composition : _composing) {
        if (!composition->_superseded && composition->_key == key) {
            last = composition;
        }
    }
    TakeComposed(last);
}

void SettingsStore::AwaitComposed() const {
    // Each in turn: once the last ones were given up at the end, the last says nothing of one
    // the writer is still composing, and that one must not be left behind.
    for (const SettingsComposition* composition : _composing) {
        _writer.WaitComposed(*composition);
    }
    TakeComposed(nullptr);
}

void SettingsStore::TakeComposed(const SettingsComposition* until) const {
    if (until != nullptr) {
        _writer.WaitComposed(*until);
    }
    std::size_t taken = 0;
    for (; taken < _composing.size(); ++taken) {
        SettingsComposition& composition = *_composing[taken];
        const int state = composition._state.load(std::memory_order_acquire);
        if (state == SettingsComposition::Waiting) {
            break;  // the writer composes in order: the rest are not done either
        }
        if (state == SettingsComposition::Composed && !composition._superseded) {
            auto it = _values.find(composition._key);
            std::string* held =
                it != _values.end() ? std::get_if<std::string>(&it->second) : nullptr;
            if (held != nullptr) {
                // The replaced text's buffer goes back with the composition for its next use.
                held->swap(composition._text);
            } else {
                _values.insert_or_assign(composition._key, composition._text);
            }
        }
        composition.Release();
    }
    _composing.erase(_composing.begin(), _composing.begin() + static_cast<std::ptrdiff_t>(taken));
}

void SettingsStore::DeleteAll() {
    for (SettingsComposition* composition : _composing) {
        composition->_superseded = true;
    }
    _values.clear();
    _changed.clear();
    _clearedAll = true;
    MarkDirty();
}

void SettingsStore::MarkChanged(std::string_view key) {
    if (_changed.find(key) == _changed.end()) {
        _changed.emplace(key);
    }
    MarkDirty();
}

void SettingsStore::MarkDirty() {
    if (!_dirty) {
        _dirty = true;
        _dirtySince = Clock::RealtimeSinceStart();
    }
}

void SettingsStore::Save() {
    _saveRequested = true;
}

std::string SettingsStore::ToJson() const {
    AwaitComposed();
    return SettingsWriter::ToText(_values);
}

void SettingsStore::CollectChanges() {
    if (_clearedAll) {
        _handing.push_back({{}, std::nullopt, nullptr, true});
        _clearedAll = false;
    }
    // Only the changed entries are copied; the writer keeps the rest and builds the text.
    while (!_changed.empty()) {
        std::string key = std::move(_changed.extract(_changed.begin()).value());
        auto it = _values.find(key);
        std::optional<Value> value;
        if (it != _values.end()) {
            value = it->second;
        }
        _handing.push_back({std::move(key), std::move(value), nullptr, false});
    }
}

void SettingsStore::HandToWriter(bool now) {
    if (!_dirty || _filePath.empty()) {
        _dirty = false;
        _changed.clear();
        _clearedAll = false;
        return;
    }
    CollectChanges();
    _writer.Hand(_filePath, _handing, true, now);
    _dirty = false;
    _saveRequested = false;
}

void SettingsStore::OnFlush() {
    if (!_composing.empty()) {
        TakeComposed(nullptr);
    }
    if (_dirty &&
        (_saveRequested || Clock::RealtimeSinceStart() - _dirtySince >= WRITE_BEHIND_SECONDS)) {
        HandToWriter();
    }
}

void SettingsStore::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        HandToWriter(true);
    }
}

void SettingsStore::OnSceneLoading() {
    HandToWriter(true);
}

void SettingsStore::OnQuit() {
    FlushAndWait();
}

void SettingsStore::FlushAndWait() {
    HandToWriter(true);
    _writer.WaitIdle();
    TakeComposed(nullptr);
}

std::size_t SettingsStore::WritesCompleted() const {
    return _writer.WritesCompleted();
}

}  // namespace eng
