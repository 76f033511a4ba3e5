#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/InputTape.h"

// One recorded game, as the file holds it (docs/ARCHITECTURE.md, "Replays").
struct ReplayStart {
    std::uint32_t RandomSeed = 0;
    // The clock, the frame timing and the fixed-step remainder at the moment the game began:
    // scaled delays and the combo's clock end on the same step only from the same start.
    std::int64_t ClockTicks = 0;
    double ClockElapsed = 0.0;
    float DeltaTime = 0.0f;
    float UnscaledDeltaTime = 0.0f;
    double ScaledTime = 0.0;
    double UnscaledTime = 0.0;
    float TimeScale = 1.0f;
    std::int64_t FrameCount = 0;
    double FixedAccumulator = 0.0;
    float ScaleCoef = 1.0f;
    bool Boss = false;
    // Where in its frame the game began.
    TapePhase Phase = TapePhase::Input;
    // Late, but before the tweens' turn: a tween the start made moved in its first frame.
    bool BeforeTweens = false;
    // Bodies in the simulation just after the game began (a check on the verifier's scene).
    std::uint32_t Bodies = 0;
    // Seconds since each sphere extension was last given out (the extensions' timers).
    std::vector<std::int64_t> ExtensionAges;  // UTC ticks
    // The combo at the start: a quick merge early in a game carries the last one's run.
    std::int32_t ComboCount = 0;
    float ComboCoef = 1.0f;
    std::int64_t ComboAgeTicks = 0;
    // The stored settings the game reads (a JSON object; the account's sign-in left out), with
    // the player record as it was in memory.
    std::string Store;
};

enum class ReplayOutcome : std::uint8_t { Ended = 0, Left = 1 };

struct ReplayResult {
    std::int64_t Score = 0;
    std::int64_t Coins = 0;
    std::int64_t Merges = 0;
    std::uint64_t Frames = 0;
    std::uint64_t FieldHash = 0;
    ReplayOutcome Outcome = ReplayOutcome::Ended;
};

struct ReplayData {
    static constexpr std::uint16_t FORMAT_VERSION = 1;
    static constexpr std::uint32_t CHECK_INTERVAL = 60;

    std::string Version;
    std::string BuildId;
    // 0 endless, 1 arcade.
    std::uint8_t Mode = 0;
    std::int32_t Level = 0;
    std::int32_t WindowWidth = 0;
    std::int32_t WindowHeight = 0;
    std::int64_t StartedUtcTicks = 0;
    ReplayStart Start;
    // Each frame's length in seconds, frame 1 first.
    std::vector<double> Frames;
    std::vector<TapeEntry> Inputs;
    // The field's hash (low 32 bits) after every CHECK_INTERVAL-th frame.
    std::vector<std::uint32_t> Checks;
    ReplayResult Result;
};

inline const char* ReplayModeName(std::uint8_t mode) {
    return mode == 1 ? "Arcade" : "Endless";
}
