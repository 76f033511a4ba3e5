/*
 * Builds rows for the boards from two sources, a provider score or the locally kept record, and
 * marks which one was used.
 */
#include "shell/rating/RaitingData.h"

#include "services/LeaderboardScore.h"

RaitingData RaitingData::FromScore(const eng::LeaderboardScore& score,
                                   const std::string& playerName) {
    RaitingData row;
    row.IsFakeValue = false;
    row.Name = score.PlayerName;
    row.ThisPlayer = score.PlayerName == playerName;
    row.Record = score.Value;
    row.Rank = score.Rank;
    row.Replay = score.Replay;
    return row;
}

RaitingData RaitingData::Local(const std::string& playerName, long long record) {
    RaitingData row;
    row.IsFakeValue = true;
    row.ThisPlayer = true;
    row.Name = playerName;
    row.Record = record;
    // Not displayed: one such row makes RatingScreen::Fill number the whole board by position.
    row.Rank = LOCAL_RANK;
    return row;
}
