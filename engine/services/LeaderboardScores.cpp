/*
 * Joins the entries' texts for logs; an empty list gives "[]".
 */
#include "services/LeaderboardScores.h"

namespace eng {

std::string LeaderboardScores::ToString() const {
    std::string text = "[";
    for (std::size_t i = 0; i < Scores.size(); ++i) {
        text += (i == 0 ? "" : ", ") + Scores[i].ToString();
    }
    return text + "]";
}

}  // namespace eng
