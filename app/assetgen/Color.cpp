/*
 * Colour arithmetic on straight RGBA: unpacking hex values, linear blends, conversion to and from
 * HSV, and two tones derived from a base colour for outlines and highlights. Hue is a fraction of
 * a full turn, and the functions share no state.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>

namespace mg::assetgen {

Color Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// t is not clamped, so values outside 0..1 extrapolate.
Color Mix(Color a, Color b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t,
            a.A + (b.A - a.A) * t};
}

Color Lighten(Color c, double t) {
    return Mix(c, {1, 1, 1, c.A}, t);
}
Color Darken(Color c, double t) {
    return Mix(c, {0, 0, 0, c.A}, t);
}
Color WithAlpha(Color c, double alpha) {
    return {c.R, c.G, c.B, alpha};
}

Color Hsv(double h, double s, double v, double alpha) {
    // Hue wraps round, so -0.25 becomes 0.75; saturation and value are clamped instead.
    h = h - std::floor(h);
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    const double i = std::floor(h * 6.0);
    const double f = h * 6.0 - i;
    const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

void ToHsv(Color c, double& h, double& s, double& v) {
    const double mx = std::max({c.R, c.G, c.B}), mn = std::min({c.R, c.G, c.B});
    v = mx;
    const double d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, so 0 is returned and the division by d is avoided.
    if (d <= 1e-9) {
        h = 0;
        return;
    }
    if (mx == c.R)
        h = (c.G - c.B) / d + (c.G < c.B ? 6 : 0);
    else if (mx == c.G)
        h = (c.B - c.R) / d + 2;
    else
        h = (c.R - c.G) / d + 4;
    h /= 6.0;
}

Color Ink(Color c) {
    double h, s, v;
    ToHsv(c, h, s, v);
    // Pull the hue a little towards violet so outlines of warm colours read rich, not muddy.
    const double target = 0.72;
    // Takes the shorter way round the hue circle. For an orange at 0.08 the distance 0.64 becomes
    // -0.36, so the hue moves down through red.
    double dh = target - h;
    if (dh > 0.5)
        dh -= 1;
    if (dh < -0.5)
        dh += 1;
    h += dh * 0.12;
    return Hsv(h, std::min(1.0, s * 0.9 + 0.25), v * 0.42, c.A);
}

Color Lit(Color c, double t) {
    double h, s, v;
    ToHsv(c, h, s, v);
    // Shift towards yellow a touch: light reads warm.
    double dh = 0.14 - h;
    if (dh > 0.5)
        dh -= 1;
    if (dh < -0.5)
        dh += 1;
    h += dh * 0.06 * t;
    // The value may pass 1, as 0.8 with t 1 gives 1.06; Hsv clamps it.
    return Hsv(h, s * (1 - 0.55 * t), v + (1 - v) * t * 0.9 + 0.08 * t, c.A);
}

}  // namespace mg::assetgen
