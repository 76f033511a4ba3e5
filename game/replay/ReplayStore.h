#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/ReplayData.h"

// The replays kept in <data-dir>/replays/: each game a file, and index.json listing them
// ({"version": 1, "replays": [{"file", "mode", "level", "score", "frames", "outcome",
// "started"}]}, newest first). The last KEEP_LAST games and the best KEEP_BEST of each mode
// stay; the others are deleted when a new one is added. Writer thread only (and tools).
namespace ReplayStore {

inline constexpr std::size_t KEEP_LAST = 50;
inline constexpr std::size_t KEEP_BEST = 10;

struct Entry {
    std::string File;
    std::uint8_t Mode = 0;
    std::int32_t Level = 0;
    std::int64_t Score = 0;
    std::uint64_t Frames = 0;
    ReplayOutcome Outcome = ReplayOutcome::Ended;
    std::int64_t Started = 0;
};

std::string Directory(const std::string& dataDir);
// Writes the file and the index; the file's name, or nothing (logged) when it could not be.
std::optional<std::string> Add(const std::string& dataDir, const ReplayData& data,
                               std::span<const std::uint8_t> bytes);
// The index as stored; entries of a damaged index are skipped.
std::vector<Entry> ReadIndex(const std::string& dataDir);
// Which entries stay (newest first): the last KEEP_LAST, and the best KEEP_BEST of each mode.
std::vector<Entry> Kept(std::vector<Entry> entries);

}  // namespace ReplayStore
