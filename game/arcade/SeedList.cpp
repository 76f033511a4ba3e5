/*
 * Converts level seeds between JSON text and integers, refusing the whole text at the first bad
 * entry.
 */
#include "arcade/SeedList.h"

#include <limits>

#include "core/Json.h"

std::optional<std::vector<int>> SeedList::Parse(std::string_view text, std::string& error) {
    std::optional<eng::Json> json = eng::json::Parse(text);
    if (!json) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json->is_array()) {
        error = "a seed list must be a JSON array of integers";
        return std::nullopt;
    }
    std::vector<int> seeds;
    for (const eng::Json& entry : *json) {
        // The type is tested before any value is read, and the wider read lets 3000000000 be
        // recognised as too large.
        if (!entry.is_number_integer() ||
            entry.get<long long>() < std::numeric_limits<int>::min() ||
            entry.get<long long>() > std::numeric_limits<int>::max()) {
            // The index is zero-based: in [4, 7, "x"] entry 2 is named.
            error = "entry " + std::to_string(seeds.size()) + " is not a 32-bit integer";
            return std::nullopt;
        }
        seeds.push_back(entry.get<int>());
    }
    return seeds;
}

std::string SeedList::ToText(const std::vector<int>& seeds) {
    eng::Json list = eng::Json::array();
    for (int seed : seeds) {
        list.push_back(seed);
    }
    return list.dump() + "\n";
}
