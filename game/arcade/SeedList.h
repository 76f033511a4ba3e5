#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A list of level seeds: a JSON array of integers, one per normal level in play order.
class SeedList {
  public:
    // Fails with the reason on malformed text or an entry that is not a 32-bit integer.
    static std::optional<std::vector<int>> Parse(std::string_view text, std::string& error);
    static std::string ToText(const std::vector<int>& seeds);
};
