/*
 * Takes queued score submissions from the store, has their replays played and settles each as
 * accepted or refused. Run repeats Pass until told to stop; Pass gathers entries board by board,
 * first those left idle by other consumers and then new ones, and hands each to Process, which
 * asks Judge for the verdict. An entry is acknowledged only once its outcome is stored or there is
 * nothing left to do for it, so trouble with Redis leaves it pending for a later claim.
 * _groupsReady and _claimCursors carry over between passes.
 */
#include "VerifierWorker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "BoardStore.h"
#include "LogText.h"
#include "UtcDay.h"
#include "core/Log.h"

namespace BoardServer {

// The lambda reads _worker, so _worker must be declared before _redis in the class.
VerifierWorker::VerifierWorker(WorkerConfig worker, ServiceConfig service, RedisAddress redis,
                               IReplayVerifier& verifier)
    : _worker(std::move(worker)),
      _service(std::move(service)),
      _redis([&] {
          // A blocking read must not look like a dead connection.
          redis.Timeout =
              std::max(redis.Timeout, std::chrono::milliseconds(_worker.BlockMs + 2000));
          return redis;
      }()),
      _verifier(verifier) {}

// Returns an empty string when the score stands, else the reason for refusing it; Process takes
// emptiness as acceptance. A failed outcome is dealt with first because its figures may not have
// been filled in.
std::string VerifierWorker::Judge(const ReplayOutcome& outcome, std::int64_t claimedScore,
                                  const BoardDef& board, const ServiceConfig& service) {
    if (!outcome.Ok) {
        std::string reason = "the replay does not reproduce its game: " + outcome.Error;
        if (outcome.FirstDivergingFrame >= 0) {
            reason += " (from frame " + std::to_string(outcome.FirstDivergingFrame) + ")";
        }
        return reason;
    }
    const auto& versions = service.ReplayVersions;
    if (std::find(versions.begin(), versions.end(), outcome.Recorded.Version) == versions.end()) {
        return "replay of version " + outcome.Recorded.Version +
               ", which this service does not play";
    }
    if (outcome.Replayed.Mode != board.Mode) {
        return "replay of a " + outcome.Replayed.Mode + " game on the " + board.Id + " board";
    }
    // The claim has to match both the score in the file and the score that playing gave, so a
    // claim of 1300 on a replay that plays to 1200 is refused.
    if (outcome.Replayed.Score != claimedScore || outcome.Recorded.Score != claimedScore) {
        return "the replay plays to " + std::to_string(outcome.Replayed.Score) + ", not " +
               std::to_string(claimedScore);
    }
    return {};
}

// Handles one entry and returns true only if this call settled it as accepted or refused. False
// covers entries left pending as well as those acknowledged without a new verdict.
bool VerifierWorker::Process(const BoardDef& board, const StreamEntry& entry) {
    const BoardKeys keys{board.Id};
    BoardStore store(_redis);
    bool unavailable = false;
    auto raw = store.Submission(keys, entry.SubmissionId, unavailable);
    // Unavailable and absent are kept apart: no answer from the store says nothing about the
    // submission, so nothing may be acknowledged on that ground.
    if (unavailable) {
        return false;  // left pending: claimed again later
    }
    if (!raw) {
        eng::Log::Warning("Submission " + Printable(entry.SubmissionId) +
                          " is gone (expired); dropped from the queue");
        store.Ack(keys, entry.EntryId);
        return false;
    }
    nlohmann::json record = nlohmann::json::parse(*raw, nullptr, false);
    // Parsing is told not to throw, so text that is not JSON arrives as a discarded value; it has
    // to be tested first because value() throws on anything but an object.
    if (record.is_discarded() || record.value("state", "") != "pending") {
        // Delivered again after it was settled (its consumer died before acknowledging).
        store.Ack(keys, entry.EntryId);
        return false;
    }
    const std::string player = record.value("player", "");
    const std::string day = record.value("day", "");
    const std::int64_t score = std::stoll(record.value("score", "0"));

    std::string reason;
    double ms = 0;
    auto replay = store.PendingReplay(keys, entry.SubmissionId, unavailable);
    if (unavailable) {
        return false;
    }
    // An expired replay cannot come back, so the submission is refused with this reason instead of
    // being tried again.
    if (!replay) {
        reason = "the replay expired before it was verified";
    } else {
        auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(replay->data()), replay->size());
        ReplayOutcome outcome = _verifier.Verify(bytes, _service.Caps);
        ms = outcome.Ms;
        reason = Judge(outcome, score, board, _service);
    }
    const std::int64_t dayStart = UtcDay::Start(day).value_or(0);
    // Counted from the end of the board's day: a day starting at 86400 ends at 172800, and with
    // 3600 seconds to keep it expires at 176400.
    const std::int64_t dailyExpireAt = dayStart + 86400 + _service.DailyKeepSeconds;
    const std::string settled = store.Settle(keys, entry.SubmissionId, day, reason.empty(), reason,
                                             _service.Listed, dailyExpireAt, _worker.Consumer);
    // Without a result from the store the entry stays unacknowledged, and a later delivery plays
    // the replay again.
    if (settled.empty()) {
        return false;
    }
    // The order matters: acknowledging before settling would lose the submission if the worker
    // died between the two.
    store.Ack(keys, entry.EntryId);
    if (settled == "accepted") {
        eng::Log::Info("Accepted submission " + entry.SubmissionId + " of player " + player + ": " +
                       std::to_string(score) + " on " + board.Id + " (" +
                       std::to_string(static_cast<long long>(ms)) + " ms)");
    } else if (settled == "refused") {
        eng::Log::Info("Refused submission " + entry.SubmissionId + " of player " + player + ": " +
                       Printable(reason));
    }
    // Any other result is acknowledged above but not counted as settled by this worker.
    return settled == "accepted" || settled == "refused";
}

// One round over all boards; returns how many submissions it settled. The groups are set up first,
// and no board is read until that has worked for all of them.
int VerifierWorker::Pass(int blockMs) {
    BoardStore store(_redis);
    if (!_groupsReady) {
        bool all = true;
        for (const auto& board : _service.Boards) {
            // EnsureGroup stands on the left of && so that it runs for each board even after one
            // has failed.
            all = store.EnsureGroup(BoardKeys{board.Id}) && all;
        }
        _groupsReady = all;
        if (!all) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(blockMs, 100)));
            return 0;
        }
    }
    int settled = 0;
    // The wait is shared out so that a round over idle boards takes about blockMs in total: 5000
    // ms over two boards is 2500 ms each. The max avoids dividing by zero when no boards are
    // configured.
    const int boardBlock = blockMs / std::max<int>(1, static_cast<int>(_service.Boards.size()));
    for (const auto& board : _service.Boards) {
        const BoardKeys keys{board.Id};
        auto claimed = store.Claim(keys, _worker.Consumer, _worker.ClaimIdleMs, _worker.BatchSize,
                                   _claimCursors[board.Id]);
        if (claimed && !claimed->empty()) {
            eng::Log::Info("Verifier " + _worker.Consumer + " took over " +
                           std::to_string(claimed->size()) + " idle submissions of " + board.Id);
        }
        // Claimed entries are handled only after this read returns, so when there are some it asks
        // for a wait of 0 instead of the board's share.
        auto fresh = store.ReadNew(keys, _worker.Consumer, _worker.BatchSize,
                                   claimed && !claimed->empty() ? 0 : boardBlock);
        if (!claimed && !fresh) {
            // Redis is away: wait a moment rather than spin on the errors.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(boardBlock, 100)));
            continue;
        }
        // Claimed entries go before new ones. Either list may be missing if its call failed, and
        // the other is still worked through.
        for (const auto* list : {&claimed, &fresh}) {
            if (!*list) {
                continue;
            }
            for (const auto& entry : **list) {
                settled += Process(board, entry) ? 1 : 0;
            }
        }
    }
    return settled;
}

// The stop flag is looked at only between passes, so stopping can take as long as the current
// pass, with its waits and the replays being played.
void VerifierWorker::Run(const std::atomic<bool>& stop) {
    eng::Log::Info("Verifier " + _worker.Consumer + " started");
    while (!stop.load()) {
        Pass(_worker.BlockMs);
    }
    eng::Log::Info("Verifier " + _worker.Consumer + " stopped");
}

}  // namespace BoardServer
