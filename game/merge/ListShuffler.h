#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "core/Clock.h"

// Cosmetic in-place shuffles (which crack pictures a block shows).
class ListShuffler {
  public:
    // Backward Fisher-Yates; a list of fewer than two elements draws nothing.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        std::size_t i = list.size();
        while (i > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, i - 1);
            std::size_t k = pick(Rng());
            --i;
            std::swap(list[k], list[i]);
        }
        return list;
    }

  private:
    // Seeded once with the low 16 bits of the clock's millisecond tick count.
    static std::mt19937& Rng() {
        static std::mt19937 rng(static_cast<std::uint32_t>(
            static_cast<std::int64_t>(eng::Clock::RealtimeSinceStart() * 1000.0) & 0xFFFF));
        return rng;
    }
};
