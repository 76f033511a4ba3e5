#include "merge/RandomSeed.h"

#include <array>
#include <cstdint>

#include "core/Clock.h"
#include "core/Random.h"

namespace {

// Bytes from the engine's random source: seeded by --seed, so runs (and tests) reproduce.
std::uint8_t NextByte() {
    return static_cast<std::uint8_t>(eng::Random::Range(0, 256));
}

}  // namespace

int RandomSeed::Crypto() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(NextByte()) << (8 * i);
    }
    return static_cast<int>(v);
}

int RandomSeed::Guid() {
    std::array<std::uint8_t, 16> guid{};
    for (auto& b : guid) {
        b = NextByte();
    }
    // FNV-1a over the identifier's bytes.
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t b : guid) {
        hash = (hash ^ b) * 16777619u;
    }
    auto ticks = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(eng::Clock::RealtimeSinceStart() * 1000.0));
    return static_cast<int>(ticks ^ hash);
}
