#pragma once

#include <atomic>
#include <map>
#include <string>

#include "BoardService.h"
#include "RedisClient.h"
#include "ReplayCheck.h"

namespace BoardServer {

struct WorkerConfig {
    std::string Consumer;     // unique among the group's consumers: host, process and thread
    int ClaimIdleMs = 30000;  // an entry unacknowledged this long is taken from its consumer
    int BlockMs = 1000;
    int BatchSize = 4;
};

// A verifier: takes submissions from the boards' streams as one consumer of the group, plays each
// replay, settles it and acknowledges it. What a dead consumer left is claimed once idle long
// enough; a submission already settled is only acknowledged, so each one is settled once.
class VerifierWorker {
  public:
    VerifierWorker(WorkerConfig worker, ServiceConfig service, RedisAddress redis,
                   IReplayVerifier& verifier);

    void Run(const std::atomic<bool>& stop);
    // One round over the boards: claims, then new entries (waiting up to blockMs in all).
    // Returns how many submissions this call settled.
    int Pass(int blockMs);

    // Why a played replay does not prove its submission; empty when it does.
    static std::string Judge(const ReplayOutcome& outcome, std::int64_t claimedScore,
                             const BoardDef& board, const ServiceConfig& service);

  private:
    bool Process(const BoardDef& board, const StreamEntry& entry);

    WorkerConfig _worker;
    ServiceConfig _service;
    RedisClient _redis;
    IReplayVerifier& _verifier;
    std::map<std::string, std::string> _claimCursors;
    bool _groupsReady = false;
};

}  // namespace BoardServer
