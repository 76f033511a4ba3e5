/*
 * Turns linear progress into eased progress with one closed formula per curve. The ends are cut
 * off first, so the formulas see progress strictly between 0 and 1 and need not hit the ends
 * exactly.
 */
#include "tween/Ease.h"

#include <cmath>

namespace eng {
namespace {
constexpr float PI = 3.14159265358979323846f;
constexpr float BACK = 1.70158f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u;
            }
            // The second half mirrors the first: t = 0.75 gives u = 0.5 and a result of 0.875.
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u * u;
            }
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InBack:
            // Dips below zero first: t = 0.5 gives about -0.088, so callers must accept values
            // outside 0..1.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = BACK * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic: {
            constexpr float p = 0.3f;
            // A decaying sine of period 0.3 around 1. At t = 1 it would still be about 0.0005 too
            // high, which the early return hides.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * (2.0f * PI) / p) + 1.0f;
        }
    }
    return t;
}

}  // namespace eng
