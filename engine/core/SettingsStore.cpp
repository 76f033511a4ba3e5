#include "core/SettingsStore.h"

#include <cmath>
#include <nlohmann/json.hpp>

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
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() {
    _writer = std::thread([this] { WriterLoop(); });
}

SettingsStore::~SettingsStore() {
    Close();
    StopWriter();
}

void SettingsStore::Open(const std::string& directory) {
    Close();
    _values.clear();
    _dirty = false;
    _directory = directory;
    _filePath = directory.empty() ? std::string{} : directory + "/" + FILE_NAME;
    if (!_filePath.empty()) {
        AtomicFile::EnsureDirectory(directory);
        Load();
    }
}

void SettingsStore::Close() {
    if (!_filePath.empty()) {
        FlushAndWait();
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
        Log::Error("Settings file " + _filePath + " cannot be read (" + read.Reason + "); kept as " +
                   aside.value_or("(could not move)") + " and starting with empty settings");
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
    return _values.find(key) != _values.end();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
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
    _values.insert_or_assign(std::string(key), value);
    MarkDirty();
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
    MarkDirty();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    SetStringMoved(key, std::string(value));
}

void SettingsStore::SetStringMoved(std::string_view key, std::string&& value) {
    if (auto it = _values.find(key); it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    MarkDirty();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
        MarkDirty();
    }
}

void SettingsStore::DeleteAll() {
    _values.clear();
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
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : _values) {
        const std::string& key = entry.first;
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

void SettingsStore::HandToWriter() {
    if (!_dirty || _filePath.empty()) {
        _dirty = false;
        return;
    }
    std::string text = ToJson();
    {
        std::lock_guard lock(_mutex);
        _pendingText = std::move(text);
        _pendingPath = _filePath;
    }
    _wake.notify_one();
    _dirty = false;
    _saveRequested = false;
}

void SettingsStore::OnFlush() {
    if (_dirty &&
        (_saveRequested || Clock::RealtimeSinceStart() - _dirtySince >= WRITE_BEHIND_SECONDS)) {
        HandToWriter();
    }
}

void SettingsStore::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        HandToWriter();
    }
}

void SettingsStore::OnSceneLoading() {
    HandToWriter();
}

void SettingsStore::OnQuit() {
    FlushAndWait();
}

void SettingsStore::FlushAndWait() {
    HandToWriter();
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_pendingText && !_writing; });
}

std::size_t SettingsStore::WritesCompleted() const {
    std::lock_guard lock(_mutex);
    return _writesCompleted;
}

void SettingsStore::WriterLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || _pendingText.has_value(); });
        if (!_pendingText) {
            if (_stop) {
                return;
            }
            continue;
        }
        std::string text = std::move(*_pendingText);
        _pendingText.reset();
        std::string path = _pendingPath;
        _writing = true;
        lock.unlock();
        AtomicFile::Write(path, text);
        lock.lock();
        _writing = false;
        ++_writesCompleted;
        _idle.notify_all();
    }
}

void SettingsStore::StopWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    if (_writer.joinable()) {
        _writer.join();
    }
}

}  // namespace eng
