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
};

}  // namespace eng
