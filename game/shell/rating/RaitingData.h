#pragma once

#include <string>

namespace eng {
struct LeaderboardScore;
}

// One row of a board, from the provider or built from the player's own record.
struct RaitingData {
    static constexpr long long LOCAL_RANK = 9999;

    bool ThisPlayer = false;
    std::string Name;
    long long Record = 0;
    long long Rank = 0;
    // Built from the local record rather than given by the provider.
    bool IsFakeValue = false;
    // The provider's name for the row's replay; empty when none is listed.
    std::string Replay;

    // A provider row; it is the player's own when the names match (names, not ids, are compared).
    static RaitingData FromScore(const eng::LeaderboardScore& score, const std::string& playerName);
    // The player's row built from the locally kept best.
    static RaitingData Local(const std::string& playerName, long long record);

    bool operator==(const RaitingData&) const = default;
};
