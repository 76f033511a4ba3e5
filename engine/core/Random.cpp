/*
 * Draws all numbers from one Mersenne Twister with a fixed starting seed, so the same calls in the
 * same order repeat until Seed changes them.
 */
#include "core/Random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Engine()()) /
                              static_cast<double>(std::mt19937::max()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
