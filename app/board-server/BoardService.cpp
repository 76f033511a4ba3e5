/*
 * Answers each request with a Reply value that holds status, body and headers. SubmitJson and
 * SubmitRaw only unpack their input and meet in Submit, which checks the game and leaves a pending
 * record for the verifiers; Status later reads that record back. Board, ReplayFile and Page turn a
 * scope name into a Redis key through ResolveScope and read from there. Each call that needs the
 * store borrows a connection and builds a BoardStore on it, so nothing about players or games is
 * held between calls. Store failures become a 503 and are kept apart from "not found" where the
 * store reports the difference.
 */
#include "BoardService.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "BoardPage.h"
#include "LogText.h"
#include "NameRules.h"
#include "SubmissionSignature.h"
#include "UtcDay.h"
#include "account/net/Base64.h"
#include "core/Log.h"

namespace BoardServer {
namespace {

using nlohmann::json;

// Sets only status and body, since a Reply's content type is JSON by default.
Reply Json(int status, const json& body) {
    Reply reply;
    reply.Status = status;
    reply.Body = body.dump();
    return reply;
}

// Failures carry a short fixed code for programs and a message for people. Health's 503 is the one
// failure with another shape.
Reply Error(int status, const std::string& code, const std::string& message) {
    return Json(status, {{"error", code}, {"message", message}});
}

Reply Unavailable() {
    return Error(503, "unavailable", "the board store does not answer; try again later");
}

// Takes lower-case digits only, so an id has a single spelling and cannot lead to two different
// Redis keys.
bool IsHex(const std::string& text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The end pointer must reach the end of the text, so "12x" fails even though 12 has been written
// to value by then. The caller must not use value after false. A minus sign is taken, while a plus
// sign, leading spaces and numbers beyond 64 bits are refused.
bool ParseInt(const std::string& text, std::int64_t& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// A nonce is the client's own: short and plain, so it can sit on a signed line.
bool NonceFits(const std::string& nonce) {
    if (nonce.empty() || nonce.size() > 64) {
        return false;
    }
    for (char c : nonce) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Builds the public view of a stored record, leaving out fields such as the player and the digest.
// The record must be a parsed JSON object. "accepted" is false for a pending game as well as a
// refused one, so a client that waits for a verdict has to look at "state"; the reason is added
// only for a refusal.
json StatusBody(const json& record) {
    const std::string state = record.value("state", "pending");
    json body = {{"submission", record.value("id", "")},
                 {"board", record.value("board", "")},
                 {"score", std::stoll(record.value("score", "0"))},
                 {"day", record.value("day", "")},
                 {"state", state},
                 {"accepted", state == "accepted"}};
    if (state == "refused") {
        body["reason"] = record.value("reason", "");
    }
    return body;
}

}  // namespace

// The pointer leads into Boards and holds only as long as that vector is unchanged. An unknown id
// gives nullptr.
const BoardDef* ServiceConfig::FindBoard(const std::string& id) const {
    for (const auto& board : Boards) {
        if (board.Id == id) {
            return &board;
        }
    }
    return nullptr;
}

// Keeps the first 32 of the 64 hex digits, so an id on the "endless" board is 7 + 1 + 32 = 40
// characters long. Score, nonce and time are not part of the digest: the same file sent with a
// fresh nonce still gets the same id. A board id must hold no dot, because BoardOfSubmission
// splits at the first one.
std::string SubmissionId(const std::string& board, const std::string& player,
                         const std::string& replaySha256) {
    return board + "." + SubmissionSignature::Sha256Hex(player + ":" + replaySha256).substr(0, 32);
}

// The position of the dot is also the length of the board part, so the tests on it demand 1 to 32
// characters. Only the form is checked here; whether the board exists is for the caller to ask, as
// Status does.
std::string BoardOfSubmission(const std::string& id) {
    const std::size_t dot = id.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 32 || !IsHex(id.substr(dot + 1), 32)) {
        return {};
    }
    return id.substr(0, dot);
}

// The pool and the replay reader are kept as references and must outlive the service. The clock is
// passed in, and the times and days used here come from it.
BoardService::BoardService(ServiceConfig config, RedisPool& redis, IReplayVerifier& summaries,
                           NowFn now)
    : _config(std::move(config)), _redis(redis), _summaries(summaries), _now(std::move(now)) {}

std::string BoardService::Today() const {
    return UtcDay::Of(_now());
}

// Registers a key under a name. The signature must cover the name and the key's hex text as they
// were sent, which shows that the sender holds the private key. The player id is derived from the
// key, so a key leads to the same player each time. Redis is reached only after these checks, and
// the store decides there whether the name is free.
Reply BoardService::Register(const std::string& body) {
    json request = json::parse(body, nullptr, false);
    // With exceptions off, a parse error gives a discarded value. The object test must come before
    // the lookups, because operator[] with a string key throws on an array or a number. On an
    // object, a missing key is added as null and then fails is_string().
    if (request.is_discarded() || !request.is_object() || !request["name"].is_string() ||
        !request["public_key"].is_string() || !request["signature"].is_string()) {
        return Error(400, "bad_request", "expected {name, public_key, signature} as strings");
    }
    const std::string name = request["name"];
    const std::string keyHex = request["public_key"];
    // A name that broke the rules can hold any characters, so it goes to the log through
    // Printable.
    if (std::string problem = NameRules::Problem(name); !problem.empty()) {
        eng::Log::Info("Refused registration of name \"" + Printable(name) + "\": " + problem);
        return Error(400, "bad_name", problem);
    }
    auto key = SubmissionSignature::FromHex(keyHex);
    auto signature = SubmissionSignature::FromHex(request["signature"].get<std::string>());
    // The order matters: both optionals and the key's length are tested before Verify dereferences
    // them.
    if (!key || key->size() != SubmissionSignature::PUBLIC_KEY_BYTES || !signature ||
        !SubmissionSignature::Verify(*key, SubmissionSignature::RegisterMessage(name, keyHex),
                                     *signature)) {
        eng::Log::Info("Refused registration of name \"" + name + "\": bad signature");
        return Error(401, "bad_signature", "the registration is not signed by this key");
    }
    PlayerRecord player{SubmissionSignature::PlayerId(*key), name, keyHex};
    auto lease = _redis.Borrow();
    // A client that lost the first answer may register again and gets the same 200. Only the first
    // registration is logged. Unavailable leaves the switch and ends in the 503 below.
    switch (BoardStore(*lease).Register(player, _now())) {
        case BoardStore::Registration::Registered:
            eng::Log::Info("Registered player " + player.Id + " as \"" + name + "\"");
            [[fallthrough]];
        case BoardStore::Registration::AlreadyRegistered:
            return Json(200, {{"player", player.Id}, {"name", name}});
        case BoardStore::Registration::NameTaken:
            eng::Log::Info("Refused registration of name \"" + name + "\": taken");
            return Error(409, "name_taken", "another player has this name");
        case BoardStore::Registration::KeyHasOtherName:
            return Error(409, "key_registered", "this key is registered under another name");
        case BoardStore::Registration::Unavailable:
            break;
    }
    return Unavailable();
}

Reply BoardService::SubmitJson(const std::string& body) {
    json request = json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        return Error(400, "bad_request", "the body is not a JSON object");
    }
    SubmitRequest submit;
    // at() throws on a missing field and get() on a wrong type, so one handler covers all the
    // fields. Bad base64 is no exception but an empty result, and gets its own message.
    try {
        submit.Player = request.at("player").get<std::string>();
        submit.Board = request.at("board").get<std::string>();
        submit.Score = request.at("score").get<std::int64_t>();
        submit.Nonce = request.at("nonce").get<std::string>();
        submit.Time = request.at("time").get<std::int64_t>();
        submit.SignatureHex = request.at("signature").get<std::string>();
        auto replay = VelmoraID::Base64::Decode(request.at("replay").get<std::string>());
        if (!replay) {
            return Error(400, "bad_request", "replay is not base64");
        }
        submit.Replay.assign(replay->begin(), replay->end());
    } catch (const json::exception&) {
        return Error(400, "bad_request",
                     "expected player, board, nonce, signature, replay (strings) and score, time "
                     "(whole numbers)");
    }
    return Submit(submit);
}

// Missing parameters become empty strings and are left to the checks that follow: ParseInt refuses
// an empty score or time, IsHex an empty player and NonceFits an empty nonce. The body is taken
// byte for byte as the replay.
Reply BoardService::SubmitRaw(const std::map<std::string, std::string>& params,
                              const std::string& body) {
    auto get = [&](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    SubmitRequest submit;
    submit.Player = get("player");
    submit.Board = get("board");
    submit.Nonce = get("nonce");
    submit.SignatureHex = get("signature");
    if (!ParseInt(get("score"), submit.Score) || !ParseInt(get("time"), submit.Time)) {
        return Error(400, "bad_request", "score and time are whole numbers");
    }
    submit.Replay = body;
    return Submit(submit);
}

// Runs the checks from cheap to costly: form and size first, then the player and the signature,
// then the lookup for a repeat, the rate limit, and last the reading of the replay. The signature
// comes before the count so that a request without the player's key cannot use up that player's
// limit. A game that passes is only queued here; its score reaches a board when BoardStore::Settle
// accepts it.
Reply BoardService::Submit(const SubmitRequest& request) {
    const BoardDef* board = _config.FindBoard(request.Board);
    if (board == nullptr) {
        return Error(404, "unknown_board", "no such board");
    }
    if (!IsHex(request.Player, 32) || !NonceFits(request.Nonce)) {
        return Error(400, "bad_request", "player is 32 hex digits; nonce 1-64 of [A-Za-z0-9_-]");
    }
    // Tested before the replay is hashed or read. A file of exactly MaxBytes passes, and for JSON
    // requests the size is that of the decoded bytes.
    if (request.Replay.size() > _config.Caps.MaxBytes) {
        eng::Log::Info("Refused submission of player " + request.Player + ": replay of " +
                       std::to_string(request.Replay.size()) + " bytes is over the cap");
        return Error(413, "too_large", "the replay is larger than the service takes");
    }
    if (request.Score < 0 || request.Score > _config.MaxScore) {
        return Error(400, "bad_score", "the score is out of range");
    }
    auto lease = _redis.Borrow();
    BoardStore store(*lease);
    bool unavailable = false;
    auto player = store.FindPlayer(request.Player, unavailable);
    // An empty player can mean a failed read or an unknown id, so the flag is tested first.
    // Otherwise an outage would tell registered players to register.
    if (unavailable) {
        return Unavailable();
    }
    if (!player) {
        return Error(404, "unknown_player", "register first");
    }
    // A view of the request's own bytes, without a copy. The digest and the replay reader both
    // work on it, so it must not outlive the request.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(request.Replay.data()),
                                 request.Replay.size());
    const std::string sha = SubmissionSignature::Sha256Hex(bytes);
    auto key = SubmissionSignature::FromHex(player->PublicKeyHex);
    auto signature = SubmissionSignature::FromHex(request.SignatureHex);
    // The signed text is built again from the request's fields and the digest computed here, so a
    // change to any of them, or to one byte of the replay, makes Verify fail. The key comes from
    // the player's registration and not from the request.
    const std::string message = SubmissionSignature::SubmitMessage(
        request.Player, request.Board, request.Score, sha, request.Nonce, request.Time);
    if (!key || !signature || !SubmissionSignature::Verify(*key, message, *signature)) {
        eng::Log::Info("Refused submission of player " + request.Player + ": bad signature");
        return Error(401, "bad_signature", "the submission is not signed by the player's key");
    }

    const std::string id = SubmissionId(request.Board, request.Player, sha);
    const BoardKeys keys{request.Board};
    // A game sent again (a retry after a lost answer) gets the answer of the first time, and
    // counts against no limit.
    if (auto earlier = store.Submission(keys, id, unavailable)) {
        return Json(200, StatusBody(json::parse(*earlier, nullptr, false)));
    }
    // The lookup came back empty, either because there is no record or because the read failed.
    // Going on after a failed read would count a resent game against the limit.
    if (unavailable) {
        return Unavailable();
    }
    // The clock is read once, so the rate window, the wait time, the day and the submission time
    // all belong to the same moment. Windows are fixed slices of time: with 600 seconds, a clock
    // at 1250 falls in window 2, which runs from 1200 to 1799.
    const std::int64_t now = _now();
    auto count = store.CountSubmission(request.Player, now / _config.RateWindowSeconds,
                                       _config.RateWindowSeconds);
    if (!count) {
        return Unavailable();
    }
    // The count includes this request, so with a limit of 20 the twentieth passes and the
    // twenty-first is refused. Counting comes before the replay is read, so unreadable or
    // mismatched games use up the limit too.
    if (*count > _config.RateLimit) {
        eng::Log::Info("Refused submission of player " + request.Player + ": rate limit");
        Reply reply = Error(429, "rate_limited", "too many submissions; try again later");
        // The time left in the current window: at 1250 with 600 seconds, 1250 % 600 is 50, so the
        // client is told to wait 550.
        reply.Headers["Retry-After"] =
            std::to_string(_config.RateWindowSeconds - now % _config.RateWindowSeconds);
        return reply;
    }

    std::string error;
    // Compares what the file says about itself with the request and the board. The first problem
    // found is the one reported, and the test for an empty summary must stay first because the
    // later branches dereference it. ReplayVersions starts out empty, and then no replay gets past
    // the version test, so the configuration has to fill it.
    auto summary = _summaries.ReadSummary(bytes, error);
    std::string refusal;
    if (!summary) {
        refusal = "unreadable replay: " + error;
    } else if (std::find(_config.ReplayVersions.begin(), _config.ReplayVersions.end(),
                         summary->Version) == _config.ReplayVersions.end()) {
        refusal = "replay of version " + summary->Version + ", which this service does not play";
    } else if (summary->Mode != board->Mode) {
        refusal = "replay of a " + summary->Mode + " game on the " + board->Id + " board";
    } else if (summary->Frames > _config.Caps.MaxFrames) {
        refusal = "replay longer than " + std::to_string(_config.Caps.MaxFrames) + " frames";
    } else if (summary->Score != request.Score) {
        refusal = "the replay records " + std::to_string(summary->Score) + ", not " +
                  std::to_string(request.Score);
    }
    // Nothing is stored for a game refused here, so Status does not know it, and sending it again
    // runs all the checks and counts once more.
    if (!refusal.empty()) {
        eng::Log::Info("Refused submission of player " + request.Player + ": " +
                       Printable(refusal));
        return Error(422, "bad_replay", refusal);
    }

    // The score is kept as text, so it passes unchanged through the JSON decoding and encoding in
    // the settle script, where numbers are floating point. The day comes from the service's clock
    // at intake and not from the time the client signed.
    json record = {{"id", id},
                   {"player", request.Player},
                   {"board", request.Board},
                   {"score", std::to_string(request.Score)},
                   {"sha256", sha},
                   {"day", UtcDay::Of(now)},
                   {"submitted", now},
                   {"state", "pending"}};
    // Two copies of one game can both get past the lookup above. CreateSubmission lets only one of
    // them write and hands the other the stored record, so the first is answered with 202 and the
    // second with 200.
    auto created = store.CreateSubmission(keys, id, record.dump(), request.Replay,
                                          _config.PendingTtlSeconds, _config.RecordTtlSeconds);
    if (!created.Ok) {
        return Unavailable();
    }
    json stored = json::parse(created.Record, nullptr, false);
    if (stored.is_discarded()) {
        return Unavailable();
    }
    return Json(created.New ? 202 : 200, StatusBody(stored));
}

// The board is read out of the id itself, so the caller needs nothing else to find the record. A
// malformed id or an unknown board gets its 404 before a connection is borrowed.
Reply BoardService::Status(const std::string& id) {
    const std::string board = BoardOfSubmission(id);
    if (board.empty() || _config.FindBoard(board) == nullptr) {
        return Error(404, "unknown_submission", "no such submission");
    }
    auto lease = _redis.Borrow();
    bool unavailable = false;
    auto record = BoardStore(*lease).Submission(BoardKeys{board}, id, unavailable);
    if (unavailable) {
        return Unavailable();
    }
    if (!record) {
        return Error(404, "unknown_submission", "no such submission");
    }
    json parsed = json::parse(*record, nullptr, false);
    if (parsed.is_discarded()) {
        return Unavailable();
    }
    return Json(200, StatusBody(parsed));
}

// Turns request words into the Redis key of one board. An empty scope means all time, where the
// day is ignored, and an empty day on a daily scope means today. A given day must be one
// UtcDay::Start accepts before it becomes part of a key. Any other scope gives no result, and the
// caller chooses the error.
std::optional<BoardService::Scope> BoardService::ResolveScope(const BoardDef& board,
                                                              const std::string& scope,
                                                              const std::string& day) const {
    const BoardKeys keys{board.Id};
    if (scope.empty() || scope == "alltime") {
        return Scope{"alltime", {}, keys.AllTime()};
    }
    if (scope == "daily") {
        const std::string which = day.empty() ? Today() : day;
        if (!UtcDay::Start(which)) {
            return std::nullopt;
        }
        return Scope{"daily", which, keys.Daily(which)};
    }
    return std::nullopt;
}

// Writes the path whose parts ReplayFile takes apart again, such as
// /replays/endless/daily-YYYY-MM-DD/ and the player id. The "daily-" prefix must stay the same in
// both.
std::string BoardService::ReplayPath(const std::string& board, const Scope& scope,
                                     const std::string& player) const {
    const std::string scopeName = scope.Name == "daily" ? "daily-" + scope.Day : scope.Name;
    return "/replays/" + board + "/" + scopeName + "/" + player;
}

Reply BoardService::Board(const std::string& boardId,
                          const std::map<std::string, std::string>& params) {
    const BoardDef* board = _config.FindBoard(boardId);
    if (board == nullptr) {
        return Error(404, "unknown_board", "no such board");
    }
    auto param = [&](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    auto scope = ResolveScope(*board, param("scope"), param("day"));
    if (!scope) {
        return Error(400, "bad_request", "scope is alltime or daily; day is YYYY-MM-DD");
    }
    std::int64_t top = 10;
    // A top that is given must be at least 1, because BoardStore::Read turns 0 into a range over
    // the whole board. Too large a value is no error but is lowered below: 500 becomes 100 with
    // the default MaxTop, which also makes it fit the int that Read takes.
    if (!param("top").empty() && (!ParseInt(param("top"), top) || top < 1)) {
        return Error(400, "bad_request", "top is a whole number from 1");
    }
    top = std::min<std::int64_t>(top, _config.MaxTop);
    const std::string player = param("player");
    if (!player.empty() && !IsHex(player, 32)) {
        return Error(400, "bad_request", "player is 32 hex digits");
    }
    auto lease = _redis.Borrow();
    BoardStore store(*lease);
    BoardRead read = store.Read(BoardKeys{board->Id}, scope->Key, static_cast<int>(top), player);
    if (!read.Ok) {
        return Unavailable();
    }
    std::vector<std::string> ids;
    for (const auto& entry : read.Top) {
        ids.push_back(entry.Player);
    }
    // The player asked about may stand outside the top entries, so the name is fetched along with
    // theirs. A player without a stored name gets an empty string from the map lookup.
    if (!player.empty()) {
        ids.push_back(player);
    }
    auto names = store.Names(ids);
    json entries = json::array();
    // The rank is the place in the list, so two players with equal scores still get different
    // ranks.
    for (std::size_t i = 0; i < read.Top.size(); ++i) {
        const auto& entry = read.Top[i];
        json row = {{"rank", i + 1},
                    {"player", entry.Player},
                    {"name", names[entry.Player]},
                    {"score", entry.Score}};
        if (entry.HasReplay) {
            row["replay"] = ReplayPath(board->Id, *scope, entry.Player);
        }
        entries.push_back(std::move(row));
    }
    json body = {{"board", board->Id},
                 {"scope", scope->Name},
                 {"players", read.Players},
                 {"entries", entries},
                 {"you", nullptr}};
    if (scope->Name == "daily") {
        body["day"] = scope->Day;
    }
    // "you" stays null when no player was asked for or the player has no score on this board. The
    // store counts ranks from 0, hence the added 1, which matches the ranks in the entries.
    if (read.PlayerRank && read.PlayerScore) {
        body["you"] = {
            {"rank", *read.PlayerRank + 1}, {"score", *read.PlayerScore}, {"name", names[player]}};
    }
    return Json(200, body);
}

Reply BoardService::ReplayFile(const std::string& boardId, const std::string& scopeName,
                               const std::string& player) {
    const BoardDef* board = _config.FindBoard(boardId);
    std::optional<Scope> scope;
    if (board != nullptr) {
        if (scopeName == "alltime") {
            scope = ResolveScope(*board, "alltime", {});
        } else if (scopeName.rfind("daily-", 0) == 0 && scopeName.size() > 6) {
            scope = ResolveScope(*board, "daily", scopeName.substr(6));
        }
    }
    if (!scope || !IsHex(player, 32)) {
        return Error(404, "unknown_replay", "no such replay");
    }
    auto lease = _redis.Borrow();
    auto bytes = BoardStore(*lease).ListedReplay(BoardKeys{board->Id}, scope->Key, player);
    if (!bytes) {
        return Error(404, "unknown_replay", "no listed replay for this player here");
    }
    Reply reply;
    reply.Body = std::move(*bytes);
    reply.ContentType = "application/octet-stream";
    reply.Headers["Content-Disposition"] =
        "attachment; filename=\"" + board->Id + "-" + scopeName + "-" + player + ".replay\"";
    return reply;
}

// A reply to PING decides the status. A board whose count cannot be read shows 0 and does not turn
// the answer into a failure.
Reply BoardService::Health() {
    auto lease = _redis.Borrow();
    RedisReply pong = lease->Command({"PING"});
    if (!pong.IsString()) {
        return Json(503, {{"ok", false}, {"redis", false}});
    }
    json waiting = json::object();
    BoardStore store(*lease);
    for (const auto& board : _config.Boards) {
        waiting[board.Id] = store.PendingCount(BoardKeys{board.Id}).value_or(0);
    }
    return Json(200, {{"ok", true}, {"redis", true}, {"verifying", waiting}});
}

// Builds two tables for each configured board, first the daily one and then the all-time one. If
// any read fails, the whole page becomes a 503, so a missing table is never shown as an empty one.
Reply BoardService::Page() {
    PageModel model;
    model.Today = Today();
    auto lease = _redis.Borrow();
    BoardStore store(*lease);
    for (const auto& board : _config.Boards) {
        for (const char* scopeName : {"daily", "alltime"}) {
            // Used without a test, since ResolveScope knows both names and takes the empty day as
            // today.
            auto scope = ResolveScope(board, scopeName, {});
            BoardRead read = store.Read(BoardKeys{board.Id}, scope->Key, _config.MaxTop, {});
            if (!read.Ok) {
                Reply reply = Unavailable();
                return reply;
            }
            std::vector<std::string> ids;
            for (const auto& entry : read.Top) {
                ids.push_back(entry.Player);
            }
            auto names = store.Names(ids);
            PageModel::Table table;
            table.Board = board.Id;
            table.Daily = scope->Name == "daily";
            for (std::size_t i = 0; i < read.Top.size(); ++i) {
                const auto& entry = read.Top[i];
                // An empty path tells RenderBoardPage to leave out the link.
                table.Rows.push_back(
                    {static_cast<int>(i + 1), names[entry.Player], entry.Score,
                     entry.HasReplay ? ReplayPath(board.Id, *scope, entry.Player) : ""});
            }
            model.Tables.push_back(std::move(table));
        }
    }
    Reply reply;
    reply.Body = RenderBoardPage(model);
    reply.ContentType = "text/html; charset=utf-8";
    return reply;
}

}  // namespace BoardServer
