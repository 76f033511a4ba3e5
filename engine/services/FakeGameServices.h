#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/IGameServices.h"

namespace eng {

// A scriptable provider for tests. Set the public fields before the code under test runs; every
// answer arrives DelayFrames frames later, like a real provider's.
class FakeGameServices : public IGameServices {
  public:
    enum class SignInOutcome {
        Authenticated,        // one event: Authenticated with Player
        Error,                // one event: NotAvailable, no player, SignInError
        AuthenticatingFirst,  // Authenticating (no player), then Authenticated DelayFrames later
    };
    struct ScoreReport {
        std::string BoardId;
        long long Score = 0;
        bool operator==(const ScoreReport&) const = default;
    };

    bool Available = true;
    bool SignedIn = false;
    LocalPlayer Player{"fake-player", "Tester"};
    SignInOutcome SignInResult = SignInOutcome::Authenticated;
    std::string SignInError = "Sign-in failed";
    int DelayFrames = 1;

    // Empty: reports succeed. Otherwise they fail with this description.
    std::string ReportError;
    std::vector<ScoreReport> Reports;  // every report made, successful or not

    std::vector<Leaderboard> Boards;
    std::string BoardsError;  // non-empty: listing the boards fails
    // Answers by board id and scope; a query without an entry gets an empty answer.
    std::map<std::pair<std::string, LeaderboardTimeScope>, LeaderboardScores> Scores;
    std::vector<Leaderboard> ScoreQueries;  // every score query as asked

    int SignInCalls = 0;

    bool IsAvailable() const override { return Available; }
    bool IsSignedIn() const override { return Available && SignedIn; }
    std::optional<LocalPlayer> GetLocalPlayer() const override;
    void SignIn() override;
    void ReportScore(std::string_view boardId, long long score, ReportCallback done) override;
    void LoadLeaderboards(BoardsCallback done) override;
    void LoadScores(const Leaderboard& board, ScoresCallback done) override;

  private:
    void RaiseStatus(AuthResult result, std::string error);

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace eng
