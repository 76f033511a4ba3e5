#pragma once

#include <string>

#include "core/DateTime.h"

namespace eng {

// One entry of a board.
struct LeaderboardScore {
    std::string PlayerId;
    std::string PlayerName;
    long long Value = 0;
    long long Rank = -1;  // 1 for the best; -1 when the provider gives none
    DateTime Date;        // when the score was last reported (local time)
    std::string Replay;   // the provider's name for the score's replay; empty: none listed

    // "#<rank> <player name>: <value>", for logs.
    std::string ToString() const;
    bool operator==(const LeaderboardScore&) const = default;
};

}  // namespace eng
