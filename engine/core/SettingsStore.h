#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/FrameSystem.h"
#include "core/SettingsComposition.h"
#include "core/SettingsWriter.h"

namespace eng {

// The stored key-value settings: typed values (string, int, float) kept in memory and written
// behind to <data-dir>/prefs.json.
// - Reads never throw and never touch the disk; a missing key or a value of another type gives the
//   caller's default.
// - Set/Delete cost no disk I/O: a change is written about a second later by a background writer
//   (which finds it at its next look), and at once (still off the frame) on focus loss, scene
//   load and quit. The frame hands the
//   writer only the entries that changed; the writer builds the file's text.
// - A composed value (SetComposed) is a snapshot whose text the writer builds; a read of its key
//   waits for that text, so every read sees the last value set, composed or not.
// - Writes are atomic (temporary file, fsync, rename): a crash leaves the old or the new file.
// - An unreadable file is moved aside (kept, never deleted) and logged before a new one is written.
class SettingsStore : public FrameSystem {
  public:
    using Value = SettingsValue;

    static SettingsStore& Instance();

    SettingsStore();
    ~SettingsStore() override;

    // Loads <directory>/prefs.json (after finishing any earlier file) and writes changes there.
    // An empty directory keeps the store in memory only.
    void Open(const std::string& directory);
    // Writes what is pending, waits for the writer, and detaches from the file.
    void Close();
    const std::string& FilePath() const { return _filePath; }

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Takes the text over without copying it (large records written while the game plays).
    void SetStringMoved(std::string_view key, std::string&& value);
    // Stores under `key` the text `composition` builds on the writer thread (started at once;
    // its text is taken in at the end of a frame or by the first read of the key). Later sets,
    // deletes and clears of the key win over it, as for any other value.
    void SetComposed(std::string_view key, SettingsComposition& composition);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Asks for a write at the end of this frame instead of within the second.
    void Save();
    // Writes now and waits until the file is on disk (quit, tests).
    void FlushAndWait();
    // Waits for every composed value still being built and takes its text in.
    void AwaitComposed() const;

    // The store as it would be written: one JSON object (built on the caller's thread).
    std::string ToJson() const;
    std::size_t WritesCompleted() const;

    void OnFlush() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnSceneLoading() override;
    void OnQuit() override;

  private:
    void MarkChanged(std::string_view key);
    void MarkDirty();
    // With `now`, the writer starts at once (focus loss, scene load, quit) rather than at its
    // next look.
    void HandToWriter(bool now = false);
    // The changed entries (after a clear, when there was one) appended to _handing.
    void CollectChanges();
    void Load();
    // Reads of a key being composed wait for its text first.
    void AwaitComposed(std::string_view key) const;
    // Takes in the texts the writer has composed, in the order they were handed over; with
    // `until`, waits for that composition first.
    void TakeComposed(const SettingsComposition* until) const;
    // A set, delete or clear of the key replaces what is still being composed for it. True when
    // something was.
    bool Supersede(std::string_view key);

    // Mutable: a read takes in composed texts before it looks.
    mutable SettingsMap _values;
    // Compositions handed to the writer whose text is not taken in yet, oldest first.
    mutable std::vector<SettingsComposition*> _composing;
    std::vector<SettingsWriter::Change> _handing;
    std::string _directory;
    std::string _filePath;
    bool _dirty = false;
    bool _saveRequested = false;
    double _dirtySince = 0.0;
    // What changed since the last hand-over: every value was dropped first, then these keys.
    bool _clearedAll = false;
    std::set<std::string, std::less<>> _changed;

    // Mutable: a read may wait for it to compose a text.
    mutable SettingsWriter _writer;
};

}  // namespace eng
