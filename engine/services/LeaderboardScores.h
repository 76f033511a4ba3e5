#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/LeaderboardScore.h"

namespace eng {

// The answer to a score query on one board.
struct LeaderboardScores {
    std::vector<LeaderboardScore> Scores;         // best first, at most the query size
    std::optional<LeaderboardScore> PlayerScore;  // the signed-in player's entry in the scope
    std::string Error;                            // empty on success

    // The scores' text forms joined with ", " in brackets, for logs.
    std::string ToString() const;
};

}  // namespace eng
