#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoardStore.h"
#include "RedisPool.h"
#include "ReplayCheck.h"

namespace BoardServer {

struct BoardDef {
    std::string Id;    // [a-z0-9_]{1,32}
    std::string Mode;  // the replay mode its games are played in
};

struct ServiceConfig {
    std::vector<BoardDef> Boards{{"endless", "Endless"}};
    // Replay versions the service can play; a file from any other version is refused.
    std::vector<std::string> ReplayVersions;
    ReplayCaps Caps;
    int Listed = 100;  // scores whose replays are kept, per board and scope
    int MaxTop = 100;
    int RateLimit = 20;  // submissions per player per window
    int RateWindowSeconds = 600;
    int PendingTtlSeconds = 86400;
    int RecordTtlSeconds = 30 * 86400;
    // A daily board stays readable this long after its day ended.
    int DailyKeepSeconds = 2 * 86400;
    std::int64_t MaxScore = 1'000'000'000'000;

    const BoardDef* FindBoard(const std::string& id) const;
};

struct Reply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json; charset=utf-8";
    std::map<std::string, std::string> Headers;
};

struct SubmitRequest {
    std::string Player;
    std::string Board;
    std::int64_t Score = 0;
    std::string Nonce;
    std::int64_t Time = 0;
    std::string SignatureHex;
    std::string Replay;  // the file's bytes
};

// The board service's answers, without HTTP: registration, intake of games (checked, then
// queued for the verifiers), submission status, board reads, listed replays, the web page.
class BoardService {
  public:
    using NowFn = std::function<std::int64_t()>;

    BoardService(ServiceConfig config, RedisPool& redis, IReplayVerifier& summaries, NowFn now);

    Reply Register(const std::string& body);
    // JSON body with the replay in base64.
    Reply SubmitJson(const std::string& body);
    // The replay as the raw body, the other fields as query parameters.
    Reply SubmitRaw(const std::map<std::string, std::string>& params, const std::string& body);
    Reply Submit(const SubmitRequest& request);
    Reply Status(const std::string& id);
    Reply Board(const std::string& board, const std::map<std::string, std::string>& params);
    Reply ReplayFile(const std::string& board, const std::string& scope, const std::string& player);
    Reply Health();
    Reply Page();

    const ServiceConfig& Config() const { return _config; }
    std::string Today() const;

  private:
    struct Scope {
        std::string Name;  // "alltime" or "daily"
        std::string Day;   // daily only
        std::string Key;
    };
    std::optional<Scope> ResolveScope(const BoardDef& board, const std::string& scope,
                                      const std::string& day) const;
    std::string ReplayPath(const std::string& board, const Scope& scope,
                           const std::string& player) const;

    ServiceConfig _config;
    RedisPool& _redis;
    IReplayVerifier& _summaries;
    NowFn _now;
};

// A submission's id: the board, then a digest of the player and the replay's digest, so the same
// game sent again by the same player is the same submission.
std::string SubmissionId(const std::string& board, const std::string& player,
                         const std::string& replaySha256);
// The board of a submission id; empty when the id is malformed.
std::string BoardOfSubmission(const std::string& id);

}  // namespace BoardServer
