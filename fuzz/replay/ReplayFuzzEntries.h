#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entries for replays that come from outside. Each traps when a promise breaks.
namespace replay_fuzz {

// The bytes as a replay file: read, the reader either refuses with a reason or reads a file
// that writes back out and reads again to the same bytes, and whose header and result read alone
// as well.
int Reader(const std::uint8_t* data, std::size_t size);

// The bytes as an input log (three bytes an input: frames since the last one and the part of the
// frame, the kind, the value) on a recorded endless game's start and frames: the verifier plays
// it within small limits and answers (an error with a reason unless it matched), in bounded time.
int Verifier(const std::uint8_t* data, std::size_t size);

// Frames and seconds the verifier entry allows a run.
inline constexpr std::uint64_t VERIFIER_MAX_FRAMES = 900;
inline constexpr double VERIFIER_MAX_SECONDS = 5.0;

}  // namespace replay_fuzz
