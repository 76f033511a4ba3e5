/*
 * Keeps three separate Mersenne Twister engines, so drawing from one never shifts the sequence of
 * another. Each starts from a fixed seed, which makes an unseeded run repeat the same numbers. The
 * public classes share the two helpers below, but only Random counts its calls.
 */
#include "core/Random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}

std::mt19937& CosmeticEngine() {
    static std::mt19937 engine(54321u);
    return engine;
}

std::mt19937& ShellEngine() {
    static std::mt19937 engine(24680u);
    return engine;
}

// An empty range returns early, without advancing the engine, because the distribution requires
// ordered bounds. Its upper bound is inclusive, hence the - 1: 3 and 7 give 3 to 6.
int RangeOf(std::mt19937& engine, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine);
}

float ValueOf(std::mt19937& engine) {
    return static_cast<float>(static_cast<double>(engine()) /
                              static_cast<double>(std::mt19937::max()));
}

}  // namespace

// Restarts the sequence but leaves the draw count running.
void Random::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Counts calls, not engine steps: an empty range counts too.
    ++_draws;
    return RangeOf(Engine(), minInclusive, maxExclusive);
}

float Random::Value() {
    ++_draws;
    return ValueOf(Engine());
}

std::uint32_t Random::NextSeed() {
    ++_draws;
    return static_cast<std::uint32_t>(Engine()());
}

// Counted once, through Value. With bounds 2 and 6, a value of 0.25 gives 3.
float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void CosmeticRandom::Seed(std::uint32_t seed) {
    CosmeticEngine().seed(seed);
}

int CosmeticRandom::Range(int minInclusive, int maxExclusive) {
    return RangeOf(CosmeticEngine(), minInclusive, maxExclusive);
}

float CosmeticRandom::Value() {
    return ValueOf(CosmeticEngine());
}

float CosmeticRandom::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void ShellRandom::Seed(std::uint32_t seed) {
    ShellEngine().seed(seed);
}

int ShellRandom::Range(int minInclusive, int maxExclusive) {
    return RangeOf(ShellEngine(), minInclusive, maxExclusive);
}

}  // namespace eng
