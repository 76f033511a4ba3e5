/*
 * Builds the log text of one entry: rank 1, Ann, 250 gives "#1 Ann: 250".
 */
#include "services/LeaderboardScore.h"

namespace eng {

std::string LeaderboardScore::ToString() const {
    std::string text = "#";
    text += std::to_string(Rank);
    text += ' ';
    text += PlayerName;
    text += ": ";
    text += std::to_string(Value);
    return text;
}

}  // namespace eng
