#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Checks a replay by playing it again in the real game scene with nothing drawn, as fast as the
// machine allows. Makes its own throwaway data directory; never touches the player's. Runs the
// engine in this process (one at a time): a service calls it from a worker process of its own.
struct ReplayLimits {
    std::size_t MaxBytes = 4u << 20;
    std::uint64_t MaxFrames = 30 * 60 * 60;
    double MaxSeconds = 60.0;
};

struct ReplaySummary {
    std::string Version;
    std::string BuildId;
    std::string Mode;  // "Endless" or "Arcade"
    int Level = 0;
    std::int64_t Score = 0;
    std::int64_t Coins = 0;
    std::int64_t Merges = 0;
    std::uint64_t Frames = 0;
    std::string FieldHash;  // hex
    // "ended" (lost for good or the level won) or "left" (the player went to the menu or quit).
    std::string Outcome;
};

struct ReplayVerdict {
    bool Ok = false;
    std::string Error;  // empty when Ok
    std::int64_t FirstDivergingFrame = -1;
    ReplaySummary Recorded;
    ReplaySummary Replayed;
    double Ms = 0;
};

// Reads only the header and the recorded result: cheap, no simulation. Fails on a bad file.
std::optional<ReplaySummary> ReadReplaySummary(std::span<const std::uint8_t> file,
                                               std::string& error);
ReplayVerdict VerifyReplay(std::span<const std::uint8_t> file, const ReplayLimits& limits = {});
// The same, calling `afterFrame` with the replayed frame's number after each frame of the game
// (benchmarks look at the simulation there; nothing it does may touch the game).
ReplayVerdict VerifyReplay(std::span<const std::uint8_t> file, const ReplayLimits& limits,
                           const std::function<void(std::uint32_t frame)>& afterFrame);
