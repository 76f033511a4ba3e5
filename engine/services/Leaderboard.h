#pragma once

#include <string>

namespace eng {

enum class LeaderboardTimeScope { AllTime, Today };

// One board of the provider and the query to run on it: the caller sets the size and the scope
// before asking for its scores.
struct Leaderboard {
    std::string Id;
    int QuerySize = 10;  // top entries to return
    LeaderboardTimeScope TimeScope = LeaderboardTimeScope::AllTime;
};

}  // namespace eng
