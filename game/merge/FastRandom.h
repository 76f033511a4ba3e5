#pragma once

#include <cstdint>

// Multiplicative congruential generator with a 31-bit prime modulus. Level layouts depend on its
// exact sequence, so every step is integer arithmetic and every draw one conversion.
class FastRandom {
  public:
    static constexpr std::uint64_t Modulus = 2147483647ULL;
    static constexpr std::uint64_t Multiplier = 1132489760ULL;
    static constexpr double ModulusReciprocal = 1.0 / 2147483647.0;

    // Seeded from RandomSeed::Crypto().
    FastRandom();
    explicit FastRandom(int seed);

    int Seed() const { return _seed; }
    void NewSeed();
    void NewSeed(int seed);
    // In (0, 1].
    float GetFloat();
    // In (0, 1).
    double InternalSample();
    float Range(float min, float max);
    int Range(int min, int max);

  private:
    std::uint64_t Step();

    std::uint64_t _next = 1;
    int _seed = 1;
};
