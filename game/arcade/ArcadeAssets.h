#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arcade/PatternData.h"

// The game's level content: the grid the patterns are drawn for, the pattern and seed resources
// and the number of bosses the scene brings.
struct ArcadeAssets {
    static constexpr Vector2Int GRID_SIZE{8, 6};
    static constexpr int BOSS_COUNT = 3;
    static constexpr const char* PATTERNS = "arcade/patterns.json";
    static constexpr const char* SEEDS = "arcade/seeds.json";

    // The pattern resource, checked against the grid; nothing (with the reason) when it is
    // missing, malformed or of other dimensions.
    static std::optional<std::vector<PatternData>> LoadPatterns(std::string& error);
    static std::optional<std::vector<int>> LoadSeeds(std::string& error);
};
