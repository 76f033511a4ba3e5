#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "services/AuthResult.h"
#include "services/Leaderboard.h"
#include "services/LeaderboardScores.h"
#include "services/LocalPlayer.h"

namespace eng {

// The game-services provider: sign-in, score reports and leaderboard queries.
// Every answer arrives later on the frame loop, never inside the call that asked for it.
class IGameServices {
  public:
    // ok, error description (empty when ok).
    using ReportCallback = std::function<void(bool, const std::string&)>;
    // the boards, error (empty on success).
    using BoardsCallback = std::function<void(const std::vector<Leaderboard>&, const std::string&)>;
    using ScoresCallback = std::function<void(const LeaderboardScores&)>;

    virtual ~IGameServices() = default;

    // Raised with every sign-in status the provider reports after SignIn (result, error; the
    // error is empty on success).
    Event<const AuthResult&, const std::string&> OnAuthStatusChanged;

    // Whether the provider exists on this device at all.
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player; none while signed out.
    virtual std::optional<LocalPlayer> GetLocalPlayer() const = 0;
    // Starts sign-in; the outcome arrives through OnAuthStatusChanged.
    virtual void SignIn() = 0;
    // Submits a score to the board; the callback always runs once.
    virtual void ReportScore(std::string_view boardId, long long score, ReportCallback done) = 0;
    // Lists the provider's boards.
    virtual void LoadLeaderboards(BoardsCallback done) = 0;
    // Runs the board's query (its size and time scope).
    virtual void LoadScores(const Leaderboard& board, ScoresCallback done) = 0;
};

}  // namespace eng
