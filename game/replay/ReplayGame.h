#pragma once

#include <cstdint>
#include <string>

#include "replay/ReplayData.h"

class BaseSession;

// What a replay reads from and brings back to a game: its start, its result, the field's hash.
namespace ReplayGame {

// The field's hash: FNV-1a (64 bits) over every sphere in play in pool order, then the slime
// when there is one: rank (int32; -1 for the slime), then the body's x, y, angle (radians),
// linear velocity x, y and angular velocity, each as its float's exact bits (little-endian).
std::uint64_t FieldHash(const BaseSession& session);
std::string HashText(std::uint64_t hash);

// Makes the game's start canonical (the simulation made anew with the bodies there are) and
// records what the simulation will read; reseeds the general random source with a fresh seed.
void Begin(BaseSession& session, ReplayData& data, TapePhase phase);
// The same start brought back: the verifier's and the player's side of Begin.
void Restore(BaseSession& session, const ReplayData& data);

// Score, coins and merges since the start counters (taken by Begin/Restore).
ReplayResult Result(const BaseSession& session, std::uint64_t frames, ReplayOutcome outcome);

}  // namespace ReplayGame
