#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace eng::math {

// Counts the player earns (coins, scores, booster counts) stop at the largest value instead of
// wrapping to a negative one; a stored value near the limit stays near the limit.
inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

// Truncates toward zero like a plain cast, but a value past the int range gives the nearest end
// of the range and NaN gives 0, where the cast would be undefined.
inline int TruncateToIntSaturated(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

}  // namespace eng::math
