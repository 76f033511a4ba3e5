/*
 * Turns a seed into a repeatable stream of numbers: NewSeed sets the state, Step advances it, and
 * the samplers scale what Step returns. Each draw uses exactly one step, so adding or removing a
 * draw shifts all those after it.
 */
#include "merge/FastRandom.h"

#include "merge/RandomSeed.h"

FastRandom::FastRandom() {
    NewSeed();
}

FastRandom::FastRandom(int seed) {
    NewSeed(seed);
}

void FastRandom::NewSeed() {
    NewSeed(RandomSeed::Crypto());
}

void FastRandom::NewSeed(int seed) {
    // Zero would stay zero under multiplication, so it becomes 1; seeds 0 and 1 give the same
    // sequence.
    int s = seed == 0 ? 1 : seed;
    _seed = s;
    // Sign-extended and read as unsigned, as the stored seeds were generated that way.
    _next = static_cast<std::uint64_t>(static_cast<std::int64_t>(s)) % Modulus;
}

std::uint64_t FastRandom::Step() {
    // The state from before the advance is returned, so seed 1 makes the first sample 1 /
    // 2147483647.
    std::uint64_t old = _next;
    _next = (old * Multiplier) % Modulus;
    return old;
}

double FastRandom::InternalSample() {
    return static_cast<double>(Step()) * ModulusReciprocal;
}

float FastRandom::GetFloat() {
    return static_cast<float>(InternalSample());
}

float FastRandom::Range(float min, float max) {
    float d = max - min;
    return static_cast<float>(static_cast<double>(Step()) * ModulusReciprocal *
                                  static_cast<double>(d) +
                              static_cast<double>(min));
}

int FastRandom::Range(int min, int max) {
    auto w = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) -
                                       static_cast<std::uint32_t>(min));
    // The cast truncates toward zero: with min 0 and max 5, a sample of 0.9 gives 4.5 and so 4.
    return static_cast<int>(static_cast<double>(Step()) * ModulusReciprocal *
                                static_cast<double>(w) +
                            static_cast<double>(min));
}
