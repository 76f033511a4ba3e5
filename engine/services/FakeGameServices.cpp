/*
 * Answers sign-in, score reports and board queries from fields the test sets, handing each answer
 * to the frame delivery. SignIn looks at its fields when the answer is due, while the other
 * requests fix their answer at the moment of the call. A test that changes a field between call
 * and answer therefore affects only sign-in.
 */
#include "services/FakeGameServices.h"

#include "services/internal/FrameDelivery.h"

namespace eng {

std::optional<LocalPlayer> FakeGameServices::GetLocalPlayer() const {
    // Goes through IsSignedIn, so there is no player while Available is false, even with SignedIn
    // set.
    return IsSignedIn() ? std::optional<LocalPlayer>(Player) : std::nullopt;
}

void FakeGameServices::RaiseStatus(AuthResult result, std::string error) {
    if (OnAuthStatusChanged.HasSubscribers()) {
        OnAuthStatusChanged.Raise(result, error);
    }
}

void FakeGameServices::SignIn() {
    ++SignInCalls;
    services::DeliverLater(DelayFrames, _alive, [this] {
        if (!Available) {
            RaiseStatus(AuthResult{AuthStatus::NotAvailable, std::nullopt},
                        "Game services are not available");
            return;
        }
        switch (SignInResult) {
            case SignInOutcome::Authenticated:
                // Set before the event, so that handlers asking GetLocalPlayer already get the
                // player.
                SignedIn = true;
                RaiseStatus(AuthResult{AuthStatus::Authenticated, Player}, {});
                break;
            case SignInOutcome::Error:
                RaiseStatus(AuthResult{AuthStatus::NotAvailable, std::nullopt}, SignInError);
                break;
            case SignInOutcome::AuthenticatingFirst:
                RaiseStatus(AuthResult{AuthStatus::Authenticating, std::nullopt}, {});
                // The second wait starts when the first answer runs: with DelayFrames 3 the player
                // is signed in after two waits of 3 frames, and IsSignedIn can still be false in
                // between.
                services::DeliverLater(DelayFrames, _alive, [this] {
                    SignedIn = true;
                    RaiseStatus(AuthResult{AuthStatus::Authenticated, Player}, {});
                });
                break;
        }
    });
}

void FakeGameServices::ReportScore(std::string_view boardId, long long score, ReportCallback done) {
    Reports.push_back(ScoreReport{std::string(boardId), score});
    // Being signed out takes precedence over ReportError; an empty text here means success.
    std::string error = !IsSignedIn() ? std::string("No player is signed in") : ReportError;
    services::DeliverLater(DelayFrames, _alive, [done, error] { done(error.empty(), error); });
}

void FakeGameServices::LoadLeaderboards(BoardsCallback done) {
    std::string error = !IsSignedIn() ? std::string("No player is signed in") : BoardsError;
    // A failed listing carries no boards, even when Boards is filled.
    std::vector<Leaderboard> boards = error.empty() ? Boards : std::vector<Leaderboard>{};
    services::DeliverLater(DelayFrames, _alive, [done, boards, error] { done(boards, error); });
}

void FakeGameServices::LoadScores(const Leaderboard& board, ScoresCallback done) {
    ScoreQueries.push_back(board);
    LeaderboardScores answer;
    if (!IsSignedIn()) {
        answer.Error = "No player is signed in";
    } else if (auto it = Scores.find({board.Id, board.TimeScope}); it != Scores.end()) {
        answer = it->second;
    }
    services::DeliverLater(DelayFrames, _alive, [done, answer] { done(answer); });
}

}  // namespace eng
