/*
 * Registers a player's name with the board service, submits games and reads boards and replays
 * back. A reported score first asks for its replay; Enqueue signs the game, and Pump works off the
 * queue one entry at a time, sending and then polling until the service accepts or refuses. Settle
 * turns each answer into a change of the queue and calls the waiting callbacks. Coroutines hold a
 * weak copy of _alive and stop when the object is gone. Calls that fail their first checks are
 * answered through Later, on a following frame and not inside the call.
 */
#include "online/OnlineGameServices.h"

#include <algorithm>

#include "async/Async.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "online/BoardWire.h"
#include "online/NameRules.h"
#include "platform/HttpClient.h"

namespace {

constexpr const char* JSON_TYPE = "application/json";

// Request paths begin with '/', so a slash left at the end would be doubled. A setting made only
// of slashes becomes empty, which FromSettings treats as no service.
std::string Trimmed(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

// The service's error text, or a description of what went wrong below it.
std::string Problem(const eng::HttpResponse& reply) {
    // Without a reply there is no body to read, so the error's name must do. Otherwise the
    // service's "message" is used, or a text such as "status 503" when the body has none.
    if (reply.IsTransportError()) {
        return std::string(eng::HttpErrorName(reply.Error));
    }
    std::optional<eng::Json> body = eng::json::Parse(reply.Body);
    std::string message;
    if (body && body->is_object() && eng::json::Read(*body, "message", message) &&
        !message.empty()) {
        return message;
    }
    return "status " + std::to_string(reply.StatusCode);
}

// Empty when the body is not a JSON object; ChooseName then falls back on a code of its own.
std::string ErrorCode(const eng::HttpResponse& reply) {
    std::optional<eng::Json> body = eng::json::Parse(reply.Body);
    std::string code;
    if (body && body->is_object()) {
        eng::json::Read(*body, "error", code);
    }
    return code;
}

// The service gives up on a request only for a while: it may be restarting or overloaded.
bool WorthRetrying(const eng::HttpResponse& reply) {
    // Of the 4xx answers only 429 counts as passing. The others are final: sending the same
    // request again would not change them.
    return reply.IsTransportError() || reply.StatusCode >= 500 || reply.StatusCode == 429 ||
           reply.StatusCode == 0;
}

std::string NameFaultText(BoardNameRules::Fault fault) {
    switch (fault) {
        case BoardNameRules::Fault::Length:
            return "a name has 3 to 16 characters";
        case BoardNameRules::Fault::Characters:
            return "a name has only letters, digits, spaces and _ - .";
        case BoardNameRules::Fault::Spaces:
            return "a name neither starts nor ends with a space, nor has two in a row";
        case BoardNameRules::Fault::None:
            // No default case, so a compiler can warn when a new fault lacks its text. None ends
            // up at the empty string below.
            break;
    }
    return {};
}

}  // namespace

std::optional<OnlineBoardsDef> OnlineBoardsDef::FromSettings() {
    const eng::DeploymentSettings& settings = eng::DeploymentSettings::Instance();
    OnlineBoardsDef def;
    // The base URL switches the online boards on: without one there is no definition at all. The
    // board's name is optional and keeps the default set in the struct.
    def.BaseUrl = Trimmed(settings.GetString(BASE_URL_SETTING));
    if (def.BaseUrl.empty()) {
        return std::nullopt;
    }
    def.Board = settings.GetString(BOARD_SETTING, def.Board);
    return def;
}

OnlineGameServices::OnlineGameServices(OnlineBoardsDef def)
    : _def(std::move(def)),
      _identity(_def.Directory.empty() ? eng::Paths::DataDir() + "/boards" : _def.Directory,
                Trimmed(_def.BaseUrl)),
      _queue(_identity.Directory()) {
    // Trimmed only here, after the members are built, which is why the initializer for _identity
    // trims its own copy. Members are initialised in the order of their declaration, so _def must
    // be declared before _identity, and _identity before _queue.
    _def.BaseUrl = Trimmed(_def.BaseUrl);
    _identity.Load();
    _queue.Load();
    eng::Log::Info("Boards: online at " + _def.BaseUrl + ", board " + _def.Board +
                   (_identity.IsRegistered() ? ", playing as \"" + _identity.Name() + "\""
                                             : ", no name chosen yet"));
    // Games left over from an earlier run go out without waiting for a new score, but only on a
    // later frame, when construction is over.
    if (!_queue.Entries().empty()) {
        Later([this] { Kick(); });
    }
}

OnlineGameServices::~OnlineGameServices() {
    // Meant for the Pump, whose wait between two requests can be long: it listens to this token.
    // Other pending work finds _alive expired when it resumes.
    _lifetime.Cancel();
}

void OnlineGameServices::Later(std::function<void()> call) {
    // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
    // kept in the coroutine's frame, while captures live in the lambda object, which is destroyed
    // at the end of this statement, before the coroutine resumes. The other coroutine lambdas here
    // follow the same rule.
    [](std::weak_ptr<int> alive, std::function<void()> call) -> eng::Task<void> {
        co_await eng::async::NextFrame();
        if (!alive.expired()) {
            call();
        }
    }(_alive, std::move(call))
                                                                    .Forget();
}

std::optional<eng::LocalPlayer> OnlineGameServices::GetLocalPlayer() const {
    if (!_identity.IsRegistered()) {
        return std::nullopt;
    }
    return eng::LocalPlayer{_identity.PlayerId(), _identity.Name()};
}

void OnlineGameServices::SignIn() {
    Later([this] {
        // Tested when the call runs, not when SignIn is called, so a listener added later in the
        // same frame still gets the answer.
        if (!OnAuthStatusChanged.HasSubscribers()) {
            return;
        }
        if (_identity.IsRegistered()) {
            OnAuthStatusChanged.Raise(
                eng::AuthResult{eng::AuthStatus::Authenticated, GetLocalPlayer()}, std::string());
        } else {
            OnAuthStatusChanged.Raise(eng::AuthResult{eng::AuthStatus::NotAvailable, {}},
                                      "no name chosen for the online boards yet");
        }
    });
}

eng::HttpRequest OnlineGameServices::Request(const std::string& path, bool get) const {
    eng::HttpRequest request;
    request.Url = _def.BaseUrl + path;
    request.Get = get;
    request.ContentType = JSON_TYPE;
    request.TimeoutMs = _def.TimeoutMs;
    return request;
}

eng::Task<eng::HttpResponse> OnlineGameServices::Exchange(eng::HttpRequest request) {
    // A missing client is reported as a response with an error set, so callers treat it like a
    // request that failed on the way.
    if (!eng::HttpClient::HasCurrent()) {
        eng::HttpResponse none;
        none.Error = eng::HttpError::Other;
        none.ErrorMessage = "no HTTP client runs";
        co_return none;
    }
    co_return co_await eng::HttpClient::Current().Send(std::move(request));
}

void OnlineGameServices::ChooseName(std::string_view chosen, NameCallback done) {
    // Copied because the caller's text may be gone by the time the reply arrives.
    const std::string name(chosen);
    if (BoardNameRules::Fault fault = BoardNameRules::Check(name);
        fault != BoardNameRules::Fault::None) {
        Later([done, fault] { done(NameChoice{false, "bad_name", NameFaultText(fault)}); });
        return;
    }
    std::string error;
    const PlayerKey* key = _identity.Key(error);
    if (key == nullptr) {
        eng::Log::Error("Boards: " + error);
        Later([done, error] { done(NameChoice{false, "no_key", error}); });
        return;
    }
    // The same hex text goes into the body and into the signed message; the two have to agree for
    // the signature to fit the request.
    const std::string publicHex = key->PublicHex();
    eng::HttpRequest request = Request("/api/players", false);
    request.Body = eng::json::Dump(
        eng::Json{{"name", name},
                  {"public_key", publicHex},
                  {"signature", key->SignHex(BoardWire::RegisterMessage(name, publicHex))}});
    [](OnlineGameServices* self, std::weak_ptr<int> alive, eng::HttpRequest request,
       std::string name, NameCallback done) -> eng::Task<void> {
        eng::HttpResponse reply = co_await self->Exchange(std::move(request));
        if (alive.expired()) {
            co_return;
        }
        if (reply.StatusCode == 200) {
            std::optional<eng::Json> body = eng::json::Parse(reply.Body);
            std::string player;
            std::string registered;
            // The id in the reply must equal the one computed from the local key. Otherwise the
            // service registered some other key, and storing the name would tie it to the wrong
            // player.
            if (!body || !body->is_object() || !eng::json::Read(*body, "player", player) ||
                !eng::json::Read(*body, "name", registered) ||
                player != self->_identity.PlayerId()) {
                done(NameChoice{false, "bad_reply", "the service's answer is unreadable"});
                co_return;
            }
            // Stores the name as the service returned it, not as it was typed. Success is reported
            // only after it is stored, since IsRegistered and GetLocalPlayer rely on the identity.
            if (!self->_identity.SaveName(registered)) {
                done(NameChoice{false, "not_stored", "the name could not be stored"});
                co_return;
            }
            eng::Log::Info("Boards: registered as \"" + registered + "\"");
            done(NameChoice{true, {}, {}});
            if (self->OnAuthStatusChanged.HasSubscribers()) {
                self->OnAuthStatusChanged.Raise(
                    eng::AuthResult{eng::AuthStatus::Authenticated, self->GetLocalPlayer()},
                    std::string());
            }
            co_return;
        }
        // "offline" means the service could not judge the name. Any other code is the service's
        // own, or "refused" when it gave none.
        const std::string code = reply.IsTransportError() || reply.StatusCode >= 500
                                     ? std::string("offline")
                                     : ErrorCode(reply);
        eng::Log::Info("Boards: the name \"" + name + "\" was not registered: " + Problem(reply));
        done(NameChoice{false, code.empty() ? std::string("refused") : code, Problem(reply)});
    }(this, _alive, std::move(request), name, std::move(done))
                                                   .Forget();
}

void OnlineGameServices::ReportScore(std::string_view boardId, long long score,
                                     ReportCallback done) {
    // The checks run from the cheapest to the one that needs the game's replay, and each of them
    // answers on a later frame through Later.
    if (boardId != ALL_TIME_BOARD && boardId != DAILY_BOARD) {
        const std::string id(boardId);
        Later([done, id] { done(false, "Unknown leaderboard: " + id); });
        return;
    }
    if (!_identity.IsRegistered()) {
        Later([done] { done(false, NOT_SIGNED_IN); });
        return;
    }
    if (!_replaySource) {
        Later([done] { done(false, "no replay of this game to submit"); });
        return;
    }
    // The end of a game reports it on each board it beat: one replay, asked for once.
    auto asking = _askingReplay.find(score);
    if (asking != _askingReplay.end()) {
        // A second report of the same score, made while the replay is still being prepared, only
        // joins the list. Reports for the all-time and the daily board thus cause one request to
        // _replaySource.
        asking->second.push_back(std::move(done));
        return;
    }
    // Listed before _replaySource is called, because the source may answer at once, and the
    // callback below expects to find the list.
    _askingReplay[score].push_back(std::move(done));
    std::weak_ptr<int> alive = _alive;
    _replaySource(score, [this, alive, score](std::optional<std::string> bytes) {
        if (alive.expired()) {
            return;
        }
        // The list is taken out and its entry erased before anything is answered, so a later
        // report of the same score asks for a replay again.
        std::vector<ReportCallback> waiting = std::move(_askingReplay[score]);
        _askingReplay.erase(score);
        if (!bytes || bytes->empty()) {
            eng::Log::Warning("Boards: no replay of the game that scored " + std::to_string(score) +
                              "; it is not submitted");
            Later([waiting] {
                for (const ReportCallback& done : waiting) {
                    done(false, "no replay of this game to submit");
                }
            });
            return;
        }
        const std::string replay = std::move(*bytes);
        for (ReportCallback& done : waiting) {
            // With two callbacks the first call queues the game; the second finds the same digest
            // in the queue and only adds its callback.
            Enqueue(score, replay, std::move(done));
        }
    });
}

void OnlineGameServices::Enqueue(long long score, std::string replay, ReportCallback done) {
    // The digest of the replay identifies a game throughout: in the queue, among the waiting
    // callbacks and in the signed text.
    const std::string sha = BoardWire::Sha256Hex(replay);
    // Both boards report the same game: the service takes it once for both.
    if (done) {
        // Must come before the search of the queue, or the callback of a game already queued would
        // be lost.
        _waitingReports[sha].push_back(std::move(done));
    }
    if (_queue.Find(sha) != nullptr) {
        return;
    }
    std::string error;
    const PlayerKey* key = _identity.Key(error);
    if (key == nullptr) {
        AnswerReports(sha, false, error);
        return;
    }
    QueuedSubmission entry;
    entry.Sha256 = sha;
    entry.Board = _def.Board;
    entry.Score = score;
    // Nonce, time and signature are made once and kept with the entry. Each new attempt sends the
    // same values, so the signature still matches however late the game goes out.
    entry.Nonce = BoardWire::NewNonce();
    // Whole seconds since 1970: 1,500,000 microseconds become 1. The body must carry this same
    // number, as it is part of the signed text.
    entry.Time = eng::Clock::UtcNow().ToUnixMicros() / 1'000'000;
    entry.Signature = key->SignHex(BoardWire::SubmitMessage(_identity.PlayerId(), entry.Board,
                                                            score, sha, entry.Nonce, entry.Time));
    entry.Replay = std::move(replay);
    eng::Log::Info("Boards: game of score " + std::to_string(score) + " queued for submission");
    _queue.Add(std::move(entry));
    Kick();
}

void OnlineGameServices::Kick() {
    // At most one pump runs, so a game is not sent twice side by side. A game added meanwhile
    // needs no new pump, since the running one looks at the queue again after each entry.
    if (_pumping || _queue.Entries().empty()) {
        return;
    }
    _pumping = true;
    Pump(_alive).Forget();
}

eng::Task<void> OnlineGameServices::Pump(std::weak_ptr<int> alive) {
    const eng::CancellationToken lifetime = _lifetime.Token();
    while (!alive.expired() && !_queue.Entries().empty()) {
        // A copy: the queue may change while the exchange runs.
        const QueuedSubmission entry = _queue.Entries().front();
        // The submission id tells the stage: without one the whole game is posted, with one only
        // its state is asked for. It is kept in the queue entry, not in this coroutine.
        const bool polling = !entry.SubmissionId.empty();
        eng::HttpRequest request;
        if (polling) {
            request = Request("/api/submissions/" + entry.SubmissionId, true);
        } else {
            request = Request("/api/submissions", false);
            request.Body = eng::json::Dump(eng::Json{{"player", _identity.PlayerId()},
                                                     {"board", entry.Board},
                                                     {"score", entry.Score},
                                                     {"nonce", entry.Nonce},
                                                     {"time", entry.Time},
                                                     {"signature", entry.Signature},
                                                     {"replay", BoardWire::Base64(entry.Replay)}});
        }
        eng::HttpResponse reply = co_await Exchange(std::move(request));
        if (alive.expired()) {
            co_return;
        }
        const Answer answer = ReadSubmissionReply(reply, polling);
        // Settle comes before the wait is worked out, because it raises the Attempts read below.
        // Accepted, refused and resend leave waitMs at 0, so the loop goes straight on to whatever
        // is now at the front.
        Settle(entry, answer);
        int waitMs = 0;
        if (answer.Kind == Verdict::Pending) {
            waitMs = _def.PollMs;
        } else if (answer.Kind == Verdict::Retry) {
            const QueuedSubmission* kept = _queue.Find(entry.Sha256);
            const int attempts = kept != nullptr ? kept->Attempts : 1;
            // Doubles with each failure in a row: if RetryFirstMs were 1000, the third would wait
            // 1000 << 2 = 4000 ms, up to RetryLongestMs. The shift stops at 20 and is done in long
            // long, so a long outage cannot overflow it.
            const long long grown = static_cast<long long>(_def.RetryFirstMs)
                                    << std::min(attempts - 1, 20);
            waitMs = static_cast<int>(std::min<long long>(grown, _def.RetryLongestMs));
            eng::Log::Info("Boards: the service cannot take the game now (" + answer.Reason +
                           "); trying again in " + std::to_string(waitMs / 1000) + " s");
        }
        if (waitMs > 0) {
            // Unscaled time, so a paused game keeps submitting.
            co_await eng::async::Delay(waitMs, eng::TimeKind::Unscaled, lifetime);
            if (alive.expired()) {
                co_return;
            }
        }
    }
    // The queue is empty; the next Enqueue starts a new pump through Kick.
    _pumping = false;
}

OnlineGameServices::Answer OnlineGameServices::ReadSubmissionReply(const eng::HttpResponse& reply,
                                                                   bool polling) {
    Answer answer;
    // Tested first, so an overloaded or restarting service is not taken for one that refuses the
    // game, which would drop it from the queue.
    if (WorthRetrying(reply)) {
        answer.Kind = Verdict::Retry;
        answer.Reason = Problem(reply);
        return answer;
    }
    // Only a poll is read this way. A 404 to the first sending falls through to the refusal below.
    if (polling && reply.StatusCode == 404) {
        // The service forgot the game (its records expire): send it again.
        answer.Kind = Verdict::Resend;
        return answer;
    }
    if (reply.StatusCode != 200 && reply.StatusCode != 202) {
        answer.Kind = Verdict::Refused;
        answer.Reason = Problem(reply);
        return answer;
    }
    std::optional<eng::Json> body = eng::json::Parse(reply.Body);
    std::string state;
    if (!body || !body->is_object() || !eng::json::Read(*body, "state", state)) {
        // A success without a readable state decides nothing about the game, so it is kept and
        // tried again.
        answer.Kind = Verdict::Retry;
        answer.Reason = "unreadable answer";
        return answer;
    }
    eng::json::Read(*body, "submission", answer.SubmissionId);
    if (state == "accepted") {
        answer.Kind = Verdict::Accepted;
    } else if (state == "refused") {
        answer.Kind = Verdict::Refused;
        eng::json::Read(*body, "reason", answer.Reason);
    } else {
        // An unknown state counts as still in progress, so the game is polled on and not lost.
        answer.Kind = Verdict::Pending;
    }
    return answer;
}

void OnlineGameServices::Settle(const QueuedSubmission& entry, const Answer& answer) {
    QueuedSubmission* kept = _queue.Find(entry.Sha256);
    // The entry left the queue while the request ran, so there is nothing to update.
    if (kept == nullptr) {
        return;
    }
    switch (answer.Kind) {
        case Verdict::Accepted:
            eng::Log::Info("Boards: the game of score " + std::to_string(entry.Score) +
                           " is accepted");
            // From here on only the copy in entry may be used: kept points into the queue and is
            // no longer valid after the removal. Removing first also lets the callbacks see a
            // queue without this game.
            _queue.Remove(entry.Sha256);
            AnswerReports(entry.Sha256, true, {});
            return;
        case Verdict::Refused: {
            const std::string reason = answer.Reason.empty() ? "refused" : answer.Reason;
            eng::Log::Warning("Boards: the game of score " + std::to_string(entry.Score) +
                              " was not accepted: " + reason);
            ScoreRefusal refusal{ALL_TIME_BOARD, entry.Score, reason};
            _queue.Remove(entry.Sha256);
            _lastRefusal = refusal;
            AnswerReports(entry.Sha256, false, "not accepted: " + reason);
            // Raised besides the callbacks because a refusal can come long after the report: once
            // a retry has answered the callbacks, this event and _lastRefusal are what still carry
            // the result.
            if (OnScoreRefused.HasSubscribers()) {
                OnScoreRefused.Raise(refusal);
            }
            return;
        }
        case Verdict::Pending:
            // A poll that brings nothing new leaves the queue untouched. Clearing Attempts makes
            // the next outage start again from the shortest wait.
            if (kept->SubmissionId != answer.SubmissionId || kept->Attempts != 0) {
                kept->SubmissionId = answer.SubmissionId;
                kept->Attempts = 0;
                _queue.Changed();
            }
            return;
        case Verdict::Resend:
            // Without an id, the next round of the Pump posts the whole game again.
            kept->SubmissionId.clear();
            _queue.Changed();
            return;
        case Verdict::Retry:
            kept->Attempts += 1;
            _queue.Changed();
            // The report is answered now; the game stays queued and goes out later.
            AnswerReports(entry.Sha256, false, "queued until the boards answer: " + answer.Reason);
            return;
    }
}

void OnlineGameServices::AnswerReports(const std::string& sha256, bool ok,
                                       const std::string& error) {
    auto it = _waitingReports.find(sha256);
    if (it == _waitingReports.end()) {
        return;
    }
    // The list is moved out and erased before the calls, so each callback is answered once, and
    // one that reports again can add to the map without disturbing this loop.
    std::vector<ReportCallback> waiting = std::move(it->second);
    _waitingReports.erase(it);
    for (const ReportCallback& done : waiting) {
        done(ok, error);
    }
}

void OnlineGameServices::LoadLeaderboards(BoardsCallback done) {
    if (!_identity.IsRegistered()) {
        Later([done] { done({}, NOT_SIGNED_IN); });
        return;
    }
    // The two boards are fixed, so no request is made, yet the answer still comes on a later frame
    // as it would from the network.
    Later([done] {
        done({eng::Leaderboard{DAILY_BOARD}, eng::Leaderboard{ALL_TIME_BOARD}}, std::string());
    });
}

void OnlineGameServices::LoadScores(const eng::Leaderboard& board, ScoresCallback done) {
    if (!_identity.IsRegistered() || (board.Id != ALL_TIME_BOARD && board.Id != DAILY_BOARD)) {
        eng::LeaderboardScores failed;
        failed.Error = !_identity.IsRegistered() ? std::string(NOT_SIGNED_IN)
                                                 : "Unknown leaderboard: " + board.Id;
        Later([done, failed] { done(failed); });
        return;
    }
    // The daily board is always read by day; the all-time board only when Today is asked for.
    const bool daily =
        board.Id == DAILY_BOARD || board.TimeScope == eng::LeaderboardTimeScope::Today;
    // A size of 0 becomes 1 and one of 500 becomes 100.
    const int top = std::clamp(board.QuerySize, 1, 100);
    eng::HttpRequest request =
        Request("/api/boards/" + _def.Board + "?scope=" + (daily ? "daily" : "alltime") +
                    "&top=" + std::to_string(top) + "&player=" + _identity.PlayerId(),
                true);
    [](OnlineGameServices* self, std::weak_ptr<int> alive, eng::HttpRequest request,
       ScoresCallback done) -> eng::Task<void> {
        eng::HttpResponse reply = co_await self->Exchange(std::move(request));
        if (alive.expired()) {
            co_return;
        }
        eng::LeaderboardScores result;
        std::optional<eng::Json> body;
        if (reply.StatusCode == 200) {
            body = eng::json::Parse(reply.Body);
        }
        if (!body || !body->is_object() || !body->contains("entries") ||
            !(*body)["entries"].is_array()) {
            // A 200 reaches this point only when its body cannot be used; any other status gets
            // the service's own explanation.
            result.Error = reply.StatusCode == 200 ? "unreadable board" : Problem(reply);
            done(result);
            co_return;
        }
        const eng::DateTime now = eng::Clock::LocalNow();
        for (const eng::Json& row : (*body)["entries"]) {
            eng::LeaderboardScore score;
            // The rows give no date that is read here, so this is the time of loading, not of the
            // game.
            score.Date = now;
            if (!row.is_object() || !eng::json::Read(row, "player", score.PlayerId) ||
                !eng::json::Read(row, "name", score.PlayerName) ||
                !eng::json::Read(row, "score", score.Value) ||
                !eng::json::Read(row, "rank", score.Rank)) {
                // A row without player, name, score or rank is left out and the rest of the board
                // still shows. A missing replay is no reason to drop it.
                continue;
            }
            eng::json::Read(row, "replay", score.Replay);
            result.Scores.push_back(std::move(score));
        }
        if (auto you = body->find("you"); you != body->end() && you->is_object()) {
            eng::LeaderboardScore mine;
            mine.PlayerId = self->_identity.PlayerId();
            mine.Date = now;
            // The player's own entry is set only when both rank and score are there. A missing
            // name is filled in from the local identity.
            if (eng::json::Read(*you, "rank", mine.Rank) &&
                eng::json::Read(*you, "score", mine.Value)) {
                eng::json::Read(*you, "name", mine.PlayerName);
                if (mine.PlayerName.empty()) {
                    mine.PlayerName = self->_identity.Name();
                }
                result.PlayerScore = mine;
            }
        }
        done(result);
    }(this, _alive, std::move(request), std::move(done))
                                   .Forget();
}

void OnlineGameServices::LoadReplay(const eng::LeaderboardScore& score, ReplayCallback done) {
    // Only the service's own replay paths: a row never sends the game elsewhere.
    if (score.Replay.rfind("/replays/", 0) != 0 || score.Replay.find("..") != std::string::npos) {
        Later([done] { done(std::string(), "this score has no listed replay"); });
        return;
    }
    [](OnlineGameServices* self, std::weak_ptr<int> alive, eng::HttpRequest request,
       ReplayCallback done) -> eng::Task<void> {
        eng::HttpResponse reply = co_await self->Exchange(std::move(request));
        if (alive.expired()) {
            co_return;
        }
        if (reply.StatusCode != 200) {
            done(std::string(), Problem(reply));
            co_return;
        }
        done(reply.Body, std::string());
    }(this, _alive, Request(score.Replay, true), std::move(done))
                                   .Forget();
}
