#pragma once

#include <cstdint>

namespace eng {

// The engine's general random source. Seeded by --seed; tests reseed it per case.
class Random {
  public:
    static void Seed(std::uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    // A whole 32-bit draw, for seeding a sequence of its own (a recorded game's).
    static std::uint32_t NextSeed();
    // Calls made since the program began: a replay's trace compares it frame by frame.
    static std::uint64_t Draws() { return _draws; }

  private:
    static inline std::uint64_t _draws = 0;
};

// Draws for what only looks or sounds different (particles, pitch, the music's order): kept
// apart from Random, so that a game plays the same whether or not it is drawn or heard.
class CosmeticRandom {
  public:
    static void Seed(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
};

// Draws for what happens around a game rather than in it (the menus' and the ads' rewards): kept
// apart from Random, so that a screen opening while a game is in play leaves its sequence alone.
class ShellRandom {
  public:
    static void Seed(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
};

}  // namespace eng
