#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoardKeys.h"
#include "RedisClient.h"

namespace BoardServer {

struct PlayerRecord {
    std::string Id;
    std::string Name;
    std::string PublicKeyHex;
};

struct BoardEntry {
    std::string Player;
    std::int64_t Score = 0;
    bool HasReplay = false;
};

struct BoardRead {
    bool Ok = false;
    std::vector<BoardEntry> Top;
    std::optional<std::int64_t> PlayerRank;  // 0-based
    std::optional<std::int64_t> PlayerScore;
    std::int64_t Players = 0;
};

struct StreamEntry {
    std::string EntryId;
    std::string SubmissionId;
};

// The service's Redis operations over one connection. Every operation that must not be seen half
// done is one command or one script on one board's slot.
class BoardStore {
  public:
    explicit BoardStore(RedisClient& redis) : _redis(redis) {}

    enum class Registration {
        Registered,
        AlreadyRegistered,
        NameTaken,
        KeyHasOtherName,
        Unavailable
    };
    Registration Register(const PlayerRecord& player, std::int64_t now);
    // nullopt and `unavailable` set when Redis did not answer.
    std::optional<PlayerRecord> FindPlayer(const std::string& id, bool& unavailable);
    std::map<std::string, std::string> Names(const std::vector<std::string>& ids);

    // Counts one submission in the player's current window; nullopt when Redis did not answer.
    std::optional<std::int64_t> CountSubmission(const std::string& playerId, std::int64_t window,
                                                int windowSeconds);

    struct Created {
        bool Ok = false;
        bool New = false;
        std::string Record;  // the stored record: the new one, or the earlier duplicate's
    };
    // Stores the record, the replay and the stream entry at once, unless the id exists already.
    Created CreateSubmission(const BoardKeys& keys, const std::string& id,
                             const std::string& record, const std::string& replay, int pendingTtl,
                             int recordTtl);
    std::optional<std::string> Submission(const BoardKeys& keys, const std::string& id,
                                          bool& unavailable);
    std::optional<std::string> PendingReplay(const BoardKeys& keys, const std::string& id,
                                             bool& unavailable);

    BoardRead Read(const BoardKeys& keys, const std::string& scopeKey, int top,
                   const std::string& player);
    std::optional<std::string> ListedReplay(const BoardKeys& keys, const std::string& scopeKey,
                                            const std::string& player);

    // Settles a pending submission: records the verdict and, for an accepted one, enters the
    // score on both boards (never lowering one) and keeps its replay while it is listed in the
    // top `listed`, dropping the replay of the score it pushed out. Answers "accepted" or
    // "refused" when this call settled it, "settled" when it was settled before, "missing" when
    // there is no such submission, or "" when Redis did not answer.
    std::string Settle(const BoardKeys& keys, const std::string& id, const std::string& day,
                       bool accepted, const std::string& reason, int listed,
                       std::int64_t dailyExpireAt, const std::string& verifier);

    bool EnsureGroup(const BoardKeys& keys);
    // New entries for this consumer; waits up to blockMs when there are none (0: no wait).
    std::optional<std::vector<StreamEntry>> ReadNew(const BoardKeys& keys,
                                                    const std::string& consumer, int count,
                                                    int blockMs);
    // Entries other consumers took and left unacknowledged for minIdleMs, now this one's. The
    // scan goes on from `cursor` (empty: the start) and leaves it where the next one begins.
    std::optional<std::vector<StreamEntry>> Claim(const BoardKeys& keys,
                                                  const std::string& consumer, int minIdleMs,
                                                  int count, std::string& cursor);
    bool Ack(const BoardKeys& keys, const std::string& entryId);
    // Entries delivered and not yet acknowledged, over the whole group.
    std::optional<std::int64_t> PendingCount(const BoardKeys& keys);

  private:
    RedisReply Script(const std::string& body, const std::string& sha,
                      const std::vector<std::string>& keys, const std::vector<std::string>& args);

    RedisClient& _redis;
};

}  // namespace BoardServer
