#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entry that hands a fuzzed player record and saved field to a running headless endless
// game (the real field, physics and score keeper), restores them as a start-up does and plays a
// few frames. Traps when the game breaks a promise to the player: a negative coin total or
// score, more spheres in play than the glass holds, a restore that loses a readable record.
namespace game_fuzz {

// Bytes before the first 0 byte: the stored record ("LocalData"); after it: the byte that picks
// the stored running score, then the saved field ("runtime").
int RestoredGame(const std::uint8_t* data, std::size_t size);

}  // namespace game_fuzz
