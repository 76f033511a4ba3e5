#pragma once
#include <cstdint>

namespace mg::assetgen {

// Small seeded generator (SplitMix64). Every asset draws from its own instance seeded by a
// constant, so output never depends on the clock, the machine or the order of generation.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [-1, 1).
    double Signed() { return Range(-1.0, 1.0); }
    // Integer in [lo, hi).
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo));
    }

  private:
    std::uint64_t _state;
};

}  // namespace mg::assetgen
