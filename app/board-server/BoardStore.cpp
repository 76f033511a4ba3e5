/*
 * Holds the Redis side of the boards: players, submissions, the stream of games waiting for a
 * verdict, and the ranked scores with their replays. Changes that depend on what is already stored
 * run as Lua scripts, which Redis carries out without letting other commands in between; the rest
 * are single commands or pipelines. A game enters through CreateSubmission, reaches a consumer
 * through ReadNew or Claim, and is closed by Settle and then Ack. Ack belongs last, because until
 * then Claim can still hand the entry to another consumer.
 */
#include "BoardStore.h"

#include <algorithm>

#include "NameRules.h"
#include "SubmissionSignature.h"

namespace BoardServer {
namespace {

// KEYS: the hash from folded name to player id, and the player's own hash. ARGV: folded name,
// name, player id, key, time. The player's present name is compared in its exact spelling, so a
// key registered as "Moss" that asks for "moss" gets other_name. That test comes first and wins
// even when the new name is also taken. Nothing is written unless both the name and the player are
// new.
const std::string REGISTER_SCRIPT = R"lua(
local owner = redis.call('HGET', KEYS[1], ARGV[1])
local current = redis.call('HGET', KEYS[2], 'name')
if current and current ~= ARGV[2] then return 'other_name' end
if owner and owner ~= ARGV[3] then return 'taken' end
if owner then return 'again' end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[3])
redis.call('HSET', KEYS[2], 'name', ARGV[2], 'key', ARGV[4], 'created', ARGV[5])
return 'registered'
)lua";

// KEYS: record, pending replay, stream. ARGV: record, replay, pending ttl, record ttl, id.
const std::string CREATE_SCRIPT = R"lua(
if redis.call('SET', KEYS[1], ARGV[1], 'NX', 'EX', ARGV[4]) then
  redis.call('SET', KEYS[2], ARGV[2], 'EX', ARGV[3])
  redis.call('XADD', KEYS[3], '*', 'id', ARGV[5])
  return {1, ARGV[1]}
end
return {0, redis.call('GET', KEYS[1])}
)lua";

// KEYS: record, pending replay, all-time board, its replays, daily board, its replays, settled
// counter. ARGV: verdict, reason, listed, daily expiry (unix), verifier.
const std::string SETTLE_SCRIPT = R"lua(
local raw = redis.call('GET', KEYS[1])
if not raw then return 'missing' end
local sub = cjson.decode(raw)
if sub.state ~= 'pending' then return 'settled' end
sub.state = ARGV[1]
sub.reason = ARGV[2]
sub.verifier = ARGV[5]
if ARGV[1] == 'accepted' then
  local replay = redis.call('GET', KEYS[2])
  local listed = tonumber(ARGV[3])
  local score = tonumber(sub.score)
  local function enter(board, replays)
    local before = redis.call('ZSCORE', board, sub.player)
    redis.call('ZADD', board, 'GT', sub.score, sub.player)
    if before and tonumber(before) >= score then return end
    local rank = redis.call('ZREVRANK', board, sub.player)
    if rank < listed and replay then
      redis.call('HSET', replays, sub.player, replay)
      local out = redis.call('ZREVRANGE', board, listed, listed)
      if out[1] and out[1] ~= sub.player then redis.call('HDEL', replays, out[1]) end
    end
  end
  enter(KEYS[3], KEYS[4])
  enter(KEYS[5], KEYS[6])
  redis.call('EXPIREAT', KEYS[5], ARGV[4])
  redis.call('EXPIREAT', KEYS[6], ARGV[4])
end
redis.call('SET', KEYS[1], cjson.encode(sub), 'KEEPTTL')
redis.call('DEL', KEYS[2])
redis.call('INCR', KEYS[7])
return ARGV[1]
)lua";

// An integer 0 counts as success. Acknowledging an entry a second time therefore still succeeds.
bool IsOk(const RedisReply& reply) {
    return !reply.IsError() && reply.Type != RedisReply::Kind::Nil;
}

// Reads a list of [entry id, [field, value, field, value, ...]]. Anything but an array gives no
// result, which callers take as a failure, while an empty array gives an empty list.
std::optional<std::vector<StreamEntry>> Entries(const RedisReply& list) {
    if (!list.IsArray()) {
        return std::nullopt;
    }
    std::vector<StreamEntry> entries;
    for (const auto& item : list.Items) {
        // A claimed entry deleted meanwhile comes back with no fields.
        if (!item.IsArray() || item.Items.size() < 2) {
            continue;
        }
        StreamEntry entry;
        entry.EntryId = item.Items[0].AsText();
        const auto& fields = item.Items[1];
        // Steps over field and value pairs, and the bound skips a last field without a value. An
        // entry without an "id" field is still returned, so its EntryId is not lost to the caller.
        for (std::size_t i = 0; fields.IsArray() && i + 1 < fields.Items.size(); i += 2) {
            if (fields.Items[i].AsText() == "id") {
                entry.SubmissionId = fields.Items[i + 1].AsText();
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// Sends only the script's digest and falls back to the full text when Redis answers NOSCRIPT, as
// it does after a restart. That answer means nothing has run yet, so the second try cannot apply a
// change twice, and EVAL also caches the script for later calls. sha must be the SHA-1 of body.
// The number of keys tells Redis where KEYS end and ARGV begin, so keys go in before args.
RedisReply BoardStore::Script(const std::string& body, const std::string& sha,
                              const std::vector<std::string>& keys,
                              const std::vector<std::string>& args) {
    std::vector<std::string> command = {"EVALSHA", sha, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    RedisReply reply = _redis.Command(command);
    if (reply.IsError() && reply.Text.rfind("NOSCRIPT", 0) == 0) {
        command[0] = "EVAL";
        command[1] = body;
        reply = _redis.Command(command);
    }
    return reply;
}

BoardStore::Registration BoardStore::Register(const PlayerRecord& player, std::int64_t now) {
    static const std::string sha = SubmissionSignature::Sha1Hex(REGISTER_SCRIPT);
    RedisReply reply =
        Script(REGISTER_SCRIPT, sha, {PlayerKeys::Names(), PlayerKeys::Player(player.Id)},
               {NameRules::Folded(player.Name), player.Name, player.Id, player.PublicKeyHex,
                std::to_string(now)});
    // The words must match those the script returns. An error or any other answer falls through to
    // Unavailable.
    const std::string answer = reply.AsText();
    if (answer == "registered")
        return Registration::Registered;
    if (answer == "again")
        return Registration::AlreadyRegistered;
    if (answer == "taken")
        return Registration::NameTaken;
    if (answer == "other_name")
        return Registration::KeyHasOtherName;
    return Registration::Unavailable;
}

// For an unknown player, HMGET still answers with an array, of two nils. So a reply that is no
// array means the store failed, and nils mean the player does not exist.
std::optional<PlayerRecord> BoardStore::FindPlayer(const std::string& id, bool& unavailable) {
    RedisReply reply = _redis.Command({"HMGET", PlayerKeys::Player(id), "name", "key"});
    unavailable = !reply.IsArray();
    if (unavailable || reply.Items.size() != 2 || reply.Items[0].IsNil() ||
        reply.Items[1].IsNil()) {
        return std::nullopt;
    }
    return PlayerRecord{id, reply.Items[0].AsText(), reply.Items[1].AsText()};
}

// Asks for all names in one round trip. Replies are matched to ids by position, and an id without
// a stored name is left out of the map.
std::map<std::string, std::string> BoardStore::Names(const std::vector<std::string>& ids) {
    std::map<std::string, std::string> names;
    if (ids.empty()) {
        return names;
    }
    std::vector<std::vector<std::string>> commands;
    commands.reserve(ids.size());
    for (const auto& id : ids) {
        commands.push_back({"HGET", PlayerKeys::Player(id), "name"});
    }
    auto replies = _redis.Pipeline(commands);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (replies[i].IsString()) {
            names[ids[i]] = replies[i].Text;
        }
    }
    return names;
}

// INCR starts a missing key at 1 and the window number is part of the key, so each window counts
// from scratch. The expiry only clears old counters away; renewing it on each call does not make
// the window longer.
std::optional<std::int64_t> BoardStore::CountSubmission(const std::string& playerId,
                                                        std::int64_t window, int windowSeconds) {
    const std::string key = PlayerKeys::RateWindow(playerId, window);
    auto replies = _redis.Pipeline({{"INCR", key}, {"EXPIRE", key, std::to_string(windowSeconds)}});
    return replies[0].AsInteger();
}

// The script's SET with NX writes the record only if the id is new, and only then stores the
// replay and adds the id to the stream. A second call gets {0, the stored record} and queues
// nothing. The replay has its own expiry, a day by default against thirty for the record, and the
// stream carries just the id.
BoardStore::Created BoardStore::CreateSubmission(const BoardKeys& keys, const std::string& id,
                                                 const std::string& record,
                                                 const std::string& replay, int pendingTtl,
                                                 int recordTtl) {
    static const std::string sha = SubmissionSignature::Sha1Hex(CREATE_SCRIPT);
    RedisReply reply =
        Script(CREATE_SCRIPT, sha, {keys.Submission(id), keys.PendingReplay(id), keys.Stream()},
               {record, replay, std::to_string(pendingTtl), std::to_string(recordTtl), id});
    Created created;
    if (!reply.IsArray() || reply.Items.size() != 2) {
        return created;
    }
    created.Ok = true;
    created.New = reply.Items[0].AsInteger().value_or(0) == 1;
    created.Record = reply.Items[1].AsText();
    return created;
}

// An empty result with the flag false means there is no such record, or that it has expired. The
// flag is set on each call, so one variable can serve several lookups.
std::optional<std::string> BoardStore::Submission(const BoardKeys& keys, const std::string& id,
                                                  bool& unavailable) {
    RedisReply reply = _redis.Command({"GET", keys.Submission(id)});
    unavailable = reply.IsError();
    if (!reply.IsString()) {
        return std::nullopt;
    }
    return reply.Text;
}

// Settle deletes this copy, and it also expires by itself, so an empty result with the flag false
// means the bytes are gone and trying again will not help.
std::optional<std::string> BoardStore::PendingReplay(const BoardKeys& keys, const std::string& id,
                                                     bool& unavailable) {
    RedisReply reply = _redis.Command({"GET", keys.PendingReplay(id)});
    unavailable = reply.IsError();
    if (!reply.IsString()) {
        return std::nullopt;
    }
    return reply.Text;
}

// Reads one board in a single round trip. Replies are used by position: entries, players with a
// replay, number of players, and the player's rank and score if one was asked for. ZREVRANGE
// includes its end, so a top of 10 asks for 0 to 9. top must be at least 1, because 0 would ask
// for 0 to -1, which is the whole board.
BoardRead BoardStore::Read(const BoardKeys& keys, const std::string& scopeKey, int top,
                           const std::string& player) {
    std::vector<std::vector<std::string>> commands = {
        {"ZREVRANGE", scopeKey, "0", std::to_string(top - 1), "WITHSCORES"},
        {"HKEYS", keys.Replays(scopeKey)},
        {"ZCARD", scopeKey},
    };
    if (!player.empty()) {
        commands.push_back({"ZREVRANK", scopeKey, player});
        commands.push_back({"ZSCORE", scopeKey, player});
    }
    auto replies = _redis.Pipeline(commands);
    BoardRead read;
    // Redis answers for a missing board with empty arrays, so a day without games is a good read
    // with no entries.
    if (!replies[0].IsArray() || !replies[1].IsArray()) {
        return read;
    }
    std::vector<std::string> listed;
    for (const auto& item : replies[1].Items) {
        listed.push_back(item.AsText());
    }
    // Members and scores alternate in one flat list. Redis keeps scores as doubles, which hold
    // whole numbers exactly up to 2^53, far above the default MaxScore of 10^12.
    for (std::size_t i = 0; i + 1 < replies[0].Items.size(); i += 2) {
        BoardEntry entry;
        entry.Player = replies[0].Items[i].AsText();
        entry.Score = static_cast<std::int64_t>(std::stod(replies[0].Items[i + 1].AsText()));
        entry.HasReplay = std::find(listed.begin(), listed.end(), entry.Player) != listed.end();
        read.Top.push_back(std::move(entry));
    }
    read.Players = replies[2].AsInteger().value_or(0);
    if (!player.empty()) {
        // The rank counts from 0 and is empty for a player who is not on this board.
        read.PlayerRank = replies[3].AsInteger();
        if (replies[4].IsString()) {
            read.PlayerScore = static_cast<std::int64_t>(std::stod(replies[4].Text));
        }
    }
    read.Ok = true;
    return read;
}

std::optional<std::string> BoardStore::ListedReplay(const BoardKeys& keys,
                                                    const std::string& scopeKey,
                                                    const std::string& player) {
    RedisReply reply = _redis.Command({"HGET", keys.Replays(scopeKey), player});
    if (!reply.IsString()) {
        return std::nullopt;
    }
    return reply.Text;
}

// Gives "missing" when the record is gone and "settled" when a verdict already stands, so a game
// handed out twice is counted once. Otherwise it returns the verdict, and an empty string when the
// store fails. An accepted score goes to the all-time board and the given day's board, where GT
// lets it only rise. A score that does not beat the player's earlier one leaves the listed replay
// alone.
std::string BoardStore::Settle(const BoardKeys& keys, const std::string& id, const std::string& day,
                               bool accepted, const std::string& reason, int listed,
                               std::int64_t dailyExpireAt, const std::string& verifier) {
    static const std::string sha = SubmissionSignature::Sha1Hex(SETTLE_SCRIPT);
    const std::string daily = keys.Daily(day);
    // Only the best "listed" scores keep a replay. With 100, a new score at rank 40 pushes the
    // former last one to index 100, and the script drops that player's replay. One settlement
    // moves at most one player over that edge, so looking at a single place is enough. The verdict
    // words are the ones StatusBody compares with.
    RedisReply reply =
        Script(SETTLE_SCRIPT, sha,
               {keys.Submission(id), keys.PendingReplay(id), keys.AllTime(),
                keys.Replays(keys.AllTime()), daily, keys.Replays(daily), keys.SettledCount()},
               {accepted ? "accepted" : "refused", reason, std::to_string(listed),
                std::to_string(dailyExpireAt), verifier});
    return reply.IsString() ? reply.Text : std::string();
}

// Can be called again at any time, since BUSYGROUP only says that the group exists. Starting at
// "0" gives the group the entries added before it was made, and MKSTREAM creates the stream if
// there is none.
bool BoardStore::EnsureGroup(const BoardKeys& keys) {
    RedisReply reply =
        _redis.Command({"XGROUP", "CREATE", keys.Stream(), BoardKeys::Group(), "0", "MKSTREAM"});
    return !reply.IsError() || reply.Text.rfind("BUSYGROUP", 0) == 0;
}

// ">" asks for entries not yet given to any consumer of the group. What is returned stays pending
// under this consumer until Ack. An empty list means nothing is waiting, and no result means the
// store failed.
std::optional<std::vector<StreamEntry>> BoardStore::ReadNew(const BoardKeys& keys,
                                                            const std::string& consumer, int count,
                                                            int blockMs) {
    std::vector<std::string> command = {"XREADGROUP", "GROUP", BoardKeys::Group(),
                                        consumer,     "COUNT", std::to_string(count)};
    // BLOCK 0 would make Redis wait without end, so for 0 the option is left out and the call
    // returns at once.
    if (blockMs > 0) {
        command.insert(command.end(), {"BLOCK", std::to_string(blockMs)});
    }
    command.insert(command.end(), {"STREAMS", keys.Stream(), ">"});
    RedisReply reply = _redis.Command(command);
    if (reply.IsNil()) {
        return std::vector<StreamEntry>{};
    }
    if (reply.IsError() && reply.Text.rfind("NOGROUP", 0) == 0) {
        // The stream went (a flushed or restarted store without its file): make it again.
        EnsureGroup(keys);
        return std::vector<StreamEntry>{};
    }
    // [[stream, [entries]]]
    if (!reply.IsArray() || reply.Items.empty() || !reply.Items[0].IsArray() ||
        reply.Items[0].Items.size() < 2) {
        return std::nullopt;
    }
    return Entries(reply.Items[0].Items[1]);
}

// Takes over entries that another consumer received but has not acknowledged for minIdleMs. The
// cursor carries the scan from call to call, so the caller must keep it; Redis gives back "0-0"
// once the scan is through. A failed call also resets it, and the next one starts from the
// beginning.
std::optional<std::vector<StreamEntry>> BoardStore::Claim(const BoardKeys& keys,
                                                          const std::string& consumer,
                                                          int minIdleMs, int count,
                                                          std::string& cursor) {
    if (cursor.empty()) {
        cursor = "0-0";
    }
    RedisReply reply =
        _redis.Command({"XAUTOCLAIM", keys.Stream(), BoardKeys::Group(), consumer,
                        std::to_string(minIdleMs), cursor, "COUNT", std::to_string(count)});
    // [next cursor, [entries], [deleted ids]]
    if (!reply.IsArray() || reply.Items.size() < 2) {
        cursor = "0-0";
        return std::nullopt;
    }
    cursor = reply.Items[0].AsText();
    return Entries(reply.Items[1]);
}

bool BoardStore::Ack(const BoardKeys& keys, const std::string& entryId) {
    // An acknowledged entry is of no more use; deleting it keeps the stream to what is open.
    auto replies = _redis.Pipeline(
        {{"XACK", keys.Stream(), BoardKeys::Group(), entryId}, {"XDEL", keys.Stream(), entryId}});
    // Only the acknowledgement decides the result; the reply to the deletion is not looked at.
    return IsOk(replies[0]);
}

// Counts entries that were handed to a consumer and not yet acknowledged. Entries that no consumer
// has read yet are not included. If the stream or its group does not exist, Redis answers with an
// error and the result is empty.
std::optional<std::int64_t> BoardStore::PendingCount(const BoardKeys& keys) {
    RedisReply reply = _redis.Command({"XPENDING", keys.Stream(), BoardKeys::Group()});
    if (!reply.IsArray() || reply.Items.empty()) {
        return std::nullopt;
    }
    return reply.Items[0].AsInteger();
}

}  // namespace BoardServer
