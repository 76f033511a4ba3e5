/*
 * Reads the arcade's pattern and seed lists from text resources. Each loader returns an empty
 * optional on failure, with the resource's name put in front of the error text.
 */
#include "arcade/ArcadeAssets.h"

#include "arcade/SeedList.h"
#include "arcade/TestBlockGenerator.h"
#include "core/Resources.h"

std::optional<std::vector<PatternData>> ArcadeAssets::LoadPatterns(std::string& error) {
    std::optional<std::string> text = eng::Resources::LoadText(PATTERNS);
    if (!text) {
        error = std::string("the resource ") + PATTERNS + " is missing";
        return std::nullopt;
    }
    std::optional<std::vector<PatternData>> list = PatternData::ParseList(*text, error);
    // The grid check runs only on a parsed list, and either failure leaves its reason in error for
    // the prefix.
    if (!list || !TestBlockGenerator::CheckLevelData(*list, GRID_SIZE, error)) {
        error = std::string(PATTERNS) + ": " + error;
        return std::nullopt;
    }
    return list;
}

std::optional<std::vector<int>> ArcadeAssets::LoadSeeds(std::string& error) {
    std::optional<std::string> text = eng::Resources::LoadText(SEEDS);
    if (!text) {
        error = std::string("the resource ") + SEEDS + " is missing";
        return std::nullopt;
    }
    std::optional<std::vector<int>> list = SeedList::Parse(*text, error);
    // No return is needed here: the empty list itself tells the caller of the failure.
    if (!list) {
        error = std::string(SEEDS) + ": " + error;
    }
    return list;
}
