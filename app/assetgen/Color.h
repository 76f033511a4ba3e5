#pragma once
#include <cstdint>

namespace mg::assetgen {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
    double R = 0, G = 0, B = 0, A = 1;
};

Color Hex(std::uint32_t rgb, double alpha = 1.0);
Color Mix(Color a, Color b, double t);
Color Lighten(Color c, double t);
Color Darken(Color c, double t);
Color WithAlpha(Color c, double alpha);
Color Hsv(double h, double s, double v, double alpha = 1.0);
void ToHsv(Color c, double& h, double& s, double& v);
// The darker, more saturated, slightly blue-shifted tone used for outlines of a body of colour c.
Color Ink(Color c);
// A lit tone of c: lighter and a touch warmer, for gradients' bright ends.
Color Lit(Color c, double t);

inline const Color WHITE{1, 1, 1, 1};
inline const Color BLACK{0, 0, 0, 1};
// The shared deep outline colour of interface art (a dark indigo, never pure black).
inline const Color UI_INK{0.16, 0.13, 0.32, 1};

}  // namespace mg::assetgen
