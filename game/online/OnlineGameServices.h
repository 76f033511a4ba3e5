#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "online/PlayerIdentity.h"
#include "online/SubmissionQueue.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"
#include "services/IGameServices.h"

// Where the online boards are and how patiently to talk to them.
struct OnlineBoardsDef {
    static constexpr const char* BASE_URL_SETTING = "boards.base_url";
    static constexpr const char* BOARD_SETTING = "boards.board";

    // Scheme, host and port of the board service, no path ("http://127.0.0.1:8090").
    std::string BaseUrl;
    // The service's board the game's endless games go to.
    std::string Board = "endless";
    // The player's files and the queue; empty: <data-dir>/boards.
    std::string Directory;
    // Backoff after a failed exchange: doubles from the first wait up to the longest.
    int RetryFirstMs = 2000;
    int RetryLongestMs = 5 * 60 * 1000;
    // How often a game the service is still verifying is asked about.
    int PollMs = 500;
    int TimeoutMs = 10000;

    // From the deployment settings; nothing when they name no board service.
    static std::optional<OnlineBoardsDef> FromSettings();
};

// The game-services provider of the online boards. Signed in means registered: the player
// chooses a name once, which the service registers with the key made on this device. A
// reported score is sent as its game's replay, signed by that key, and listed only once the
// service has played it back; games wait in a queue on disk while the service cannot be
// reached (retried with backoff, also after a restart), and a game the service refuses is
// dropped and reported through OnScoreRefused. All exchanges go through the frame loop's HTTP
// client; nothing here waits on the network or the disk on a frame.
class OnlineGameServices : public eng::IGameServices {
  public:
    static constexpr const char* ALL_TIME_BOARD = "Score";
    static constexpr const char* DAILY_BOARD = "ScoreDaily";
    static constexpr const char* NOT_SIGNED_IN = "No player is signed in";

    // Hands over the replay file of the game that just ended with `score`, or nothing when
    // there is none; may answer on a later frame.
    using ReplayAnswer = std::function<void(std::optional<std::string> bytes)>;
    using ReplaySource = std::function<void(long long score, ReplayAnswer answer)>;

    explicit OnlineGameServices(OnlineBoardsDef def);
    ~OnlineGameServices() override;

    void SetReplaySource(ReplaySource source) { _replaySource = std::move(source); }

    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return _identity.IsRegistered(); }
    std::optional<eng::LocalPlayer> GetLocalPlayer() const override;
    void SignIn() override;
    void ReportScore(std::string_view boardId, long long score, ReportCallback done) override;
    void LoadLeaderboards(BoardsCallback done) override;
    void LoadScores(const eng::Leaderboard& board, ScoresCallback done) override;
    bool OffersNameChoice() const override { return true; }
    void ChooseName(std::string_view name, NameCallback done) override;
    void LoadReplay(const eng::LeaderboardScore& score, ReplayCallback done) override;
    std::optional<ScoreRefusal> LastRefusal() const override { return _lastRefusal; }

    // Games not settled with the service yet.
    std::size_t QueuedCount() const { return _queue.Entries().size(); }
    const OnlineBoardsDef& Def() const { return _def; }

  private:
    enum class Verdict { Accepted, Refused, Pending, Retry, Resend };
    struct Answer {
        Verdict Kind = Verdict::Retry;
        std::string SubmissionId;
        std::string Reason;
    };

    void Later(std::function<void()> call);
    void Enqueue(long long score, std::string replay, ReportCallback done);
    void Kick();
    eng::Task<void> Pump(std::weak_ptr<int> alive);
    eng::Task<eng::HttpResponse> Exchange(eng::HttpRequest request);
    static Answer ReadSubmissionReply(const eng::HttpResponse& reply, bool polling);
    void Settle(const QueuedSubmission& entry, const Answer& answer);
    void AnswerReports(const std::string& sha256, bool ok, const std::string& error);
    eng::HttpRequest Request(const std::string& path, bool get) const;

    OnlineBoardsDef _def;
    PlayerIdentity _identity;
    SubmissionQueue _queue;
    ReplaySource _replaySource;
    std::map<std::string, std::vector<ReportCallback>> _waitingReports;
    std::map<long long, std::vector<ReportCallback>> _askingReplay;
    std::optional<ScoreRefusal> _lastRefusal;
    bool _pumping = false;
    eng::CancellationTokenSource _lifetime;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
