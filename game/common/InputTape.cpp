/*
 * Keeps one static tape of what reached a game from outside. Begin sets the mode and rewinds the
 * frame and seed cursor; while recording, writes append entries stamped with the frame and phase
 * last set. TakeSeed records a fresh seed or replays the next stored one.
 */
#include "common/InputTape.h"

#include <cstring>

std::vector<TapeEntry>& InputTape::Storage() {
    static std::vector<TapeEntry> entries = [] {
        std::vector<TapeEntry> v;
        v.reserve(CAPACITY);
        return v;
    }();
    return entries;
}

void InputTape::Aim(float worldX) {
    std::uint32_t bits = 0;
    // Copies the float's exact bits, so 1.0f is stored as 0x3F800000 and no rounding creeps in.
    std::memcpy(&bits, &worldX, sizeof bits);
    Write(TapeKind::Aim, bits);
}

void InputTape::Write(TapeKind kind, std::uint32_t value, std::int64_t wide) {
    if (_mode != Mode::Recording) {
        return;
    }
    std::vector<TapeEntry>& entries = Storage();
    // A full tape keeps its earlier entries and drops the new one.
    if (entries.size() >= CAPACITY) {
        _overflowed = true;
        return;
    }
    entries.push_back(TapeEntry{_frame, kind, _phase, value, wide});
}

int InputTape::TakeSeed(int fresh) {
    if (_mode == Mode::Recording) {
        Write(TapeKind::Seed, static_cast<std::uint32_t>(fresh));
        return fresh;
    }
    if (_mode == Mode::Playing) {
        const std::vector<TapeEntry>& entries = Storage();
        // The cursor survives between calls, so seeds come back in recorded order with other kinds
        // skipped.
        while (_nextSeed < entries.size()) {
            const TapeEntry& e = entries[_nextSeed++];
            if (e.Kind == TapeKind::Seed) {
                return static_cast<int>(e.Value);
            }
        }
    }
    return fresh;
}

void InputTape::Begin(Mode mode) {
    _mode = mode;
    _frame = 0;
    _phase = TapePhase::Input;
    _nextSeed = 0;
    // Playing keeps the entries, so Load may come before or after Begin.
    if (mode == Mode::Recording) {
        Storage().clear();
        _overflowed = false;
    }
}

void InputTape::End() {
    _mode = Mode::Off;
}

void InputTape::Load(const std::vector<TapeEntry>& entries) {
    std::vector<TapeEntry>& storage = Storage();
    storage.clear();
    storage.insert(storage.end(), entries.begin(), entries.end());
    _nextSeed = 0;
}
