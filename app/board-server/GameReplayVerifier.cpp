#include "GameReplayVerifier.h"

#include "verify/ReplayVerifier.h"

namespace BoardServer {
namespace {

ReplayFigures Copy(const ReplaySummary& s) {
    ReplayFigures f;
    f.Version = s.Version;
    f.BuildId = s.BuildId;
    f.Mode = s.Mode;
    f.Level = s.Level;
    f.Score = s.Score;
    f.Coins = s.Coins;
    f.Merges = s.Merges;
    f.Frames = s.Frames;
    f.FieldHash = s.FieldHash;
    return f;
}

}  // namespace

std::optional<ReplayFigures> GameReplayVerifier::ReadSummary(std::span<const std::uint8_t> file,
                                                             std::string& error) {
    auto summary = ReadReplaySummary(file, error);
    if (!summary) {
        return std::nullopt;
    }
    return Copy(*summary);
}

ReplayOutcome GameReplayVerifier::Verify(std::span<const std::uint8_t> file,
                                         const ReplayCaps& caps) {
    ReplayLimits limits;
    limits.MaxBytes = caps.MaxBytes;
    limits.MaxFrames = caps.MaxFrames;
    limits.MaxSeconds = caps.MaxSeconds;
    ReplayVerdict verdict = VerifyReplay(file, limits);
    ReplayOutcome outcome;
    outcome.Ok = verdict.Ok;
    outcome.Error = verdict.Error;
    outcome.FirstDivergingFrame = verdict.FirstDivergingFrame;
    outcome.Recorded = Copy(verdict.Recorded);
    outcome.Replayed = Copy(verdict.Replayed);
    outcome.Ms = verdict.Ms;
    return outcome;
}

}  // namespace BoardServer
