#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arcade/PatternData.h"

// The designer's files in the persistent data folder: "/patterns.json" and "/seeds.json", in the
// formats of the game's level resources. A missing file reads as an empty list; a malformed one
// is reported and never overwritten.
class LevelAuthoringFiles {
  public:
    static std::string PatternsPath();
    static std::string SeedsPath();

    static std::optional<std::vector<PatternData>> LoadPatterns(std::string& error);
    static std::optional<std::vector<int>> LoadSeeds(std::string& error);

    // Appends a pattern under an id no pattern in the file holds (one more than the largest), so
    // a later delete by id never takes another pattern with it. Returns the new id.
    static std::optional<int> AddPattern(const CellGrid& pattern, std::string& error);
    // Removes the first pattern with that id; false (with the reason) when none has it.
    static bool DeletePattern(int id, std::string& error);
    // Appends a seed to the seed file; returns the list as written.
    static std::optional<std::vector<int>> SaveSeed(int seed, std::string& error);

    static bool WritePatterns(const std::vector<PatternData>& patterns, std::string& error);
};
