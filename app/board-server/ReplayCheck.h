#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace BoardServer {

// What a replay file says of its game, and what playing it again gave. The same figures as the
// game's replay library reports, so the adapter over it only copies.
struct ReplayFigures {
    std::string Version;
    std::string BuildId;
    std::string Mode;  // "Endless" or "Arcade"
    int Level = 0;
    std::int64_t Score = 0;
    std::int64_t Coins = 0;
    std::int64_t Merges = 0;
    std::uint64_t Frames = 0;
    std::string FieldHash;
};

struct ReplayCaps {
    std::size_t MaxBytes = 4u << 20;
    std::uint64_t MaxFrames = 30 * 60 * 60;
    double MaxSeconds = 60.0;
};

struct ReplayOutcome {
    bool Ok = false;
    std::string Error;
    std::int64_t FirstDivergingFrame = -1;
    ReplayFigures Recorded;
    ReplayFigures Replayed;
    double Ms = 0;
};

// Reads and plays replays for the service. The intake reads only the summary; verifier workers
// play the whole game (behind IsolatedReplayVerifier, in a child process of their own).
class IReplayVerifier {
  public:
    virtual ~IReplayVerifier() = default;
    virtual std::optional<ReplayFigures> ReadSummary(std::span<const std::uint8_t> file,
                                                     std::string& error) = 0;
    virtual ReplayOutcome Verify(std::span<const std::uint8_t> file, const ReplayCaps& caps) = 0;
};

}  // namespace BoardServer
