#pragma once

#include <cstdint>

#include "merge/IRandom.h"

// Multiplicative congruential generator with a 31-bit prime modulus. Level layouts depend on its
// exact sequence, so every step is integer arithmetic and every draw one conversion.
class FastRandom : public IRandom {
public:
    static constexpr std::uint64_t Modulus = 2147483647ULL;
    static constexpr std::uint64_t Multiplier = 1132489760ULL;
    static constexpr double ModulusReciprocal = 1.0 / 2147483647.0;

    // Seeded from RandomSeed::Crypto().
    FastRandom();
    explicit FastRandom(int seed);

    int Seed() const override { return _seed; }
    void NewSeed() override;
    void NewSeed(int seed) override;
    // In (0, 1].
    float GetFloat() override;
    // In (0, 1).
    double InternalSample();
    float Range(float min, float max) override;
    int Range(int min, int max) override;

private:
    std::uint64_t Step();

    std::uint64_t _next = 1;
    int _seed = 1;
};
