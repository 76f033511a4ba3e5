#pragma once

#include "ReplayCheck.h"

namespace BoardServer {

// A stand-in for tests of the service itself (never for a real deployment): the "replay" is a
// short text that states its own figures, what playing it gives, and how its verification should
// misbehave, so the service's paths (refusals, crashes, hangs, memory) can be driven without
// recording real games:
//
//   mergeglass-scripted-replay 1
//   version=1.0.0
//   mode=Endless
//   score=1200
//   frames=3600
//   replayed_score=1100     (optional: what playing gives; default the score)
//   behave=crash|hang|memory (optional)
//   sleep_ms=50              (optional: how long playing takes, at most 10 s)
class ScriptedReplayVerifier : public IReplayVerifier {
  public:
    static constexpr const char* MAGIC = "mergeglass-scripted-replay 1";

    std::optional<ReplayFigures> ReadSummary(std::span<const std::uint8_t> file,
                                             std::string& error) override;
    ReplayOutcome Verify(std::span<const std::uint8_t> file, const ReplayCaps& caps) override;

    // A script's text for tests and the benchmark.
    static std::string Make(const std::string& version, const std::string& mode, std::int64_t score,
                            std::uint64_t frames, std::int64_t replayedScore,
                            const std::string& behave = {}, const std::string& salt = {});
};

}  // namespace BoardServer
