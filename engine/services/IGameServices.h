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
    // The outcome of choosing a name: ok, or a short code ("name_taken", "bad_name", "offline",
    // ...) with the provider's own message.
    struct NameChoice {
        bool Ok = false;
        std::string Code;
        std::string Message;
    };
    using NameCallback = std::function<void(const NameChoice&)>;
    // A listed replay's file, or an error (empty on success).
    using ReplayCallback = std::function<void(const std::string& bytes, const std::string&)>;
    // A score the provider did not take (its proof failed, or it was refused outright).
    struct ScoreRefusal {
        std::string BoardId;
        long long Score = 0;
        std::string Reason;
    };

    virtual ~IGameServices() = default;

    // Raised with every sign-in status the provider reports after SignIn (result, error; the
    // error is empty on success).
    Event<const AuthResult&, const std::string&> OnAuthStatusChanged;
    // Raised on the frame loop when a reported score is finally not accepted, which may be long
    // after its report was answered (a provider that checks scores before listing them).
    Event<const ScoreRefusal&> OnScoreRefused;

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

    // Providers where signing in is registering a display name. The others offer no choice and
    // answer ChooseName with the code "not_offered".
    virtual bool OffersNameChoice() const { return false; }
    virtual void ChooseName(std::string_view name, NameCallback done);
    // The replay of a listed score (LeaderboardScore::Replay); the others have none.
    virtual void LoadReplay(const LeaderboardScore& score, ReplayCallback done);
    // The last score not accepted since the provider started, for a short notice.
    virtual std::optional<ScoreRefusal> LastRefusal() const { return std::nullopt; }
};

}  // namespace eng
