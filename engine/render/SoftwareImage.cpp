#include "render/SoftwareImage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Math.h"

namespace eng {
namespace {

// Texels and bakes share the screen's layout: one 32-bit ARGB word, blue in the low byte.
inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return b | (g << 8) | (r << 16) | (a << 24);
}

std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * 65536.0));
}

// One output row's walk through the drawn rectangle and the source level, 16.16 fixed point.
struct RowWalk {
    std::int64_t Lx, Ly, U, V;
    std::int64_t LxStep, LyStep, UStep, VStep;
    std::int64_t Width, Height;
    int MaxX, MaxY, Stride;
    const std::uint32_t* Texels;
    // Per byte of a texel (blue, green, red, alpha): the premultiplied tint, 0..255.
    std::uint16_t Multiplier[4];
};

// The output pixels [first, last) of a row, starting at `x0` and stepping by `dx`, whose point
// lies inside (-0.5, extent + 0.5) on both axes; a pixel of slack on each side, since the row
// itself steps in fixed point and still tests every pixel's coverage.
std::pair<int, int> CoveredRun(double x0, double dx, double xExtent, double y0, double dy,
                               double yExtent, int count, double inset = 0.0) {
    double lo = -1e30;
    double hi = 1e30;
    auto within = [&](double v0, double d, double extent) {
        if (std::fabs(d) < 1e-12) {
            if (v0 <= -0.5 || v0 >= extent + 0.5) {
                hi = lo;
            }
            return;
        }
        const double t1 = (-0.5 - v0) / d;
        const double t2 = (extent + 0.5 - v0) / d;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    };
    within(x0, dx, xExtent);
    within(y0, dy, yExtent);
    if (!(lo < hi)) {
        return {0, 0};
    }
    // Widened by a pixel for the run of any coverage; narrowed by `inset` pixels for the run of
    // full coverage, which must not take in a single partly covered one.
    const double from = inset > 0.0 ? std::ceil(lo + inset) : std::floor(lo) - 1.0;
    const double to = inset > 0.0 ? std::floor(hi - inset) : std::ceil(hi) + 2.0;
    const int first = static_cast<int>(std::clamp(from, 0.0, static_cast<double>(count)));
    const int last = static_cast<int>(std::clamp(to, 0.0, static_cast<double>(count)));
    return {first, std::max(first, last)};
}

// Bilinear weights out of 256 from 8-bit fractions.
struct Weights {
    std::uint32_t W00, W10, W01, W11;
    Weights(std::uint32_t fx, std::uint32_t fy) {
        W11 = (fx * fy + 128) >> 8;
        W10 = fx - W11;
        W01 = fy - W11;
        W00 = 256 - fx - fy + W11;
    }
};

#if defined(__SSE2__)

// Every lane of the sums stays below 256 * 256, so 16-bit lanes never overflow.
inline std::uint32_t Filter(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                            std::uint32_t p11, const Weights& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                             _mm_cvtsi32_si128(static_cast<int>(p10))),
                          zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                             _mm_cvtsi32_si128(static_cast<int>(p11))),
                          zero);
    const __m128i wt = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w.W00)),
                                          _mm_set1_epi16(static_cast<short>(w.W10)));
    const __m128i wb = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w.W01)),
                                          _mm_set1_epi16(static_cast<short>(w.W11)));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wt), _mm_mullo_epi16(bottom, wb));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

template <bool Tinted, bool Edges>
inline std::uint32_t Modulate(std::uint32_t p, const std::uint16_t* multiplier,
                              std::uint32_t cover) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lanes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero);
    if constexpr (Tinted) {
        const __m128i m = _mm_set_epi16(
            0, 0, 0, 0, static_cast<short>(multiplier[3]), static_cast<short>(multiplier[2]),
            static_cast<short>(multiplier[1]), static_cast<short>(multiplier[0]));
        // x / 255, rounded: (x + 128 + ((x + 128) >> 8)) >> 8
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(lanes, m), _mm_set1_epi16(128));
        lanes = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    if constexpr (Edges) {
        lanes =
            _mm_srli_epi16(_mm_mullo_epi16(lanes, _mm_set1_epi16(static_cast<short>(cover))), 8);
    }
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
}

#else

// Four 16-bit lanes in one 64-bit word (bytes 0, 2, 1, 3 from the low end).
inline std::uint64_t Spread(std::uint32_t p) {
    return (p & 0x00FF00FFu) | (static_cast<std::uint64_t>(p & 0xFF00FF00u) << 24);
}

inline std::uint32_t Gather(std::uint64_t lanes) {
    lanes &= 0x00FF00FF00FF00FFull;
    return static_cast<std::uint32_t>(lanes) | static_cast<std::uint32_t>(lanes >> 24);
}

inline std::uint32_t Filter(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                            std::uint32_t p11, const Weights& w) {
    return Gather(
        (Spread(p00) * w.W00 + Spread(p10) * w.W10 + Spread(p01) * w.W01 + Spread(p11) * w.W11) >>
        8);
}

template <bool Tinted, bool Edges>
inline std::uint32_t Modulate(std::uint32_t p, const std::uint16_t* multiplier,
                              std::uint32_t cover) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t c = (p >> (i * 8)) & 0xFF;
        if constexpr (Tinted) {
            c = (c * multiplier[i] + 127) / 255;
        }
        if constexpr (Edges) {
            c = (c * cover) >> 8;
        }
        out |= c << (i * 8);
    }
    return out;
}

#endif

// Writes premultiplied pixels: bilinear taps of premultiplied texels (clamped to the edge, so a
// stretched opaque picture keeps opaque borders), times the tint, times the pixel's coverage of
// the rectangle (partial only along rotated edges).
template <bool Edges, bool Tinted>
void BakeRow(const RowWalk& w, std::uint32_t* row, int count) {
    constexpr std::int64_t ONE = 65536;
    constexpr std::int64_t HALF = ONE / 2;
    std::int64_t lx = w.Lx;
    std::int64_t ly = w.Ly;
    std::int64_t u = w.U;
    std::int64_t v = w.V;
    const std::int64_t lxStep = w.LxStep, lyStep = w.LyStep, uStep = w.UStep, vStep = w.VStep;
    const int maxX = w.MaxX, maxY = w.MaxY, stride = w.Stride;
    const std::uint32_t* texels = w.Texels;
    for (int ox = 0; ox < count; ++ox, lx += lxStep, ly += lyStep, u += uStep, v += vStep) {
        std::uint32_t cover = 256;
        if constexpr (Edges) {
            const std::int64_t coverX = std::min(std::min(lx, w.Width - lx) + HALF, ONE);
            const std::int64_t coverY = std::min(std::min(ly, w.Height - ly) + HALF, ONE);
            if (coverX <= 0 || coverY <= 0) {
                continue;
            }
            cover = static_cast<std::uint32_t>((coverX * coverY) >> 24);
        }
        const int x0 = static_cast<int>(u >> 16);
        const int y0 = static_cast<int>(v >> 16);
        const int xa = std::clamp(x0, 0, maxX);
        const int xb = std::clamp(x0 + 1, 0, maxX);
        const std::uint32_t* rowA =
            texels + static_cast<std::ptrdiff_t>(std::clamp(y0, 0, maxY)) * stride;
        const std::uint32_t* rowB =
            texels + static_cast<std::ptrdiff_t>(std::clamp(y0 + 1, 0, maxY)) * stride;
        const std::uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
        if ((p00 | p10 | p01 | p11) == 0) {
            continue;  // transparent all round: common in the corners of round pictures
        }
        std::uint32_t p = Filter(p00, p10, p01, p11,
                                 Weights(static_cast<std::uint32_t>((u >> 8) & 0xFF),
                                         static_cast<std::uint32_t>((v >> 8) & 0xFF)));
        if constexpr (Tinted || Edges) {
            p = Modulate<Tinted, Edges>(p, w.Multiplier, cover);
        }
        row[ox] = p;
    }
}

}  // namespace

SoftwareImage::SoftwareImage(const std::uint8_t* rgba, int width, int height, int pitch,
                             int screenWidth, int screenHeight, bool smallerLevels) {
    Level base{std::max(width, 1), std::max(height, 1), {}};
    _width = base.Width;
    _height = base.Height;
    base.Pixels.resize(static_cast<std::size_t>(base.Width) * base.Height, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = row[x * 4 + 3];
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            base.Pixels[static_cast<std::size_t>(y) * base.Width + x] =
                Pack(pre(row[x * 4]), pre(row[x * 4 + 1]), pre(row[x * 4 + 2]), a);
        }
    }
    _levels.push_back(std::move(base));
    // Half-size levels by 2x2 averages of premultiplied colour, down to a few pixels.
    while (smallerLevels && (_levels.back().Width > 4 || _levels.back().Height > 4)) {
        const Level& up = _levels.back();
        Level down{std::max(up.Width / 2, 1), std::max(up.Height / 2, 1), {}};
        down.Pixels.resize(static_cast<std::size_t>(down.Width) * down.Height);
        for (int y = 0; y < down.Height; ++y) {
            const int y0 = std::min(y * 2, up.Height - 1);
            const int y1 = std::min(y * 2 + 1, up.Height - 1);
            for (int x = 0; x < down.Width; ++x) {
                const int x0 = std::min(x * 2, up.Width - 1);
                const int x1 = std::min(x * 2 + 1, up.Width - 1);
                const std::uint32_t taps[4] = {
                    up.Pixels[static_cast<std::size_t>(y0) * up.Width + x0],
                    up.Pixels[static_cast<std::size_t>(y0) * up.Width + x1],
                    up.Pixels[static_cast<std::size_t>(y1) * up.Width + x0],
                    up.Pixels[static_cast<std::size_t>(y1) * up.Width + x1]};
                std::uint32_t averaged = 0;
                for (int c = 0; c < 4; ++c) {
                    std::uint32_t sum = 2;
                    for (std::uint32_t t : taps) {
                        sum += (t >> (c * 8)) & 0xFF;
                    }
                    averaged |= (sum / 4) << (c * 8);
                }
                down.Pixels[static_cast<std::size_t>(y) * down.Width + x] = averaged;
            }
        }
        _levels.push_back(std::move(down));
    }
    // A level whose half still covers the screen is never the one a draw on it picks.
    if (screenWidth > 0 && screenHeight > 0) {
        std::size_t keepFrom = 0;
        while (keepFrom + 1 < _levels.size() && _levels[keepFrom + 1].Width >= screenWidth &&
               _levels[keepFrom + 1].Height >= screenHeight) {
            ++keepFrom;
        }
        _levels.erase(_levels.begin(), _levels.begin() + static_cast<std::ptrdiff_t>(keepFrom));
        _dropped = keepFrom;
    }
}

std::size_t SoftwareImage::ByteSize() const {
    std::size_t bytes = 0;
    for (const Level& level : _levels) {
        bytes += level.Pixels.size() * 4;
    }
    return bytes;
}

void SoftwareImage::Bake(const BakeRequest& q, BakedPixels& out) const {
    out.Width = out.Height = out.OffsetX = out.OffsetY = 0;
    out.Argb.clear();
    if (q.DstWidth <= 0 || q.DstHeight <= 0 || q.SrcWidth <= 0 || q.SrcHeight <= 0) {
        return;
    }
    const double dw = q.DstWidth;
    const double dh = q.DstHeight;
    const double stepX = q.SrcWidth / dw;  // source pixels per screen pixel
    const double stepY = q.SrcHeight / dh;

    std::size_t levelIndex = 0;
    double levelScale = 1.0;
    for (std::size_t i = 0; i < _dropped; ++i) {
        levelScale *= 0.5;
    }
    for (double shrink = std::max(stepX, stepY) * levelScale;
         shrink >= 2.0 && levelIndex + 1 < _levels.size(); shrink *= 0.5) {
        ++levelIndex;
        levelScale *= 0.5;
    }
    const Level& level = _levels[levelIndex];

    // Screen point (relative to the pivot, or to the rectangle's corner when unrotated) to the
    // drawn rectangle's own coordinates: local = inverse rotation * p + pivot.
    const bool rotated = std::fabs(q.RotationDegrees) > 1e-4f;
    const double radians = q.RotationDegrees * math::DEG2RAD;
    const double c = rotated ? std::cos(radians) : 1.0;
    const double s = rotated ? std::sin(radians) : 0.0;
    const double pivotX = rotated ? q.PivotX * dw : 0.0;
    const double pivotY = rotated ? q.PivotY * dh : 0.0;
    if (rotated) {
        const double cornersX[4] = {-pivotX, dw - pivotX, dw - pivotX, -pivotX};
        const double cornersY[4] = {-pivotY, -pivotY, dh - pivotY, dh - pivotY};
        double minX = 1e30;
        double minY = 1e30;
        double maxX = -1e30;
        double maxY = -1e30;
        for (int i = 0; i < 4; ++i) {
            const double sx = cornersX[i] * c + cornersY[i] * s;
            const double sy = -cornersX[i] * s + cornersY[i] * c;
            minX = std::min(minX, sx);
            maxX = std::max(maxX, sx);
            minY = std::min(minY, sy);
            maxY = std::max(maxY, sy);
        }
        out.OffsetX = static_cast<int>(std::floor(minX));
        out.OffsetY = static_cast<int>(std::floor(minY));
        out.Width = static_cast<int>(std::ceil(maxX)) - out.OffsetX;
        out.Height = static_cast<int>(std::ceil(maxY)) - out.OffsetY;
    } else {
        out.Width = q.DstWidth;
        out.Height = q.DstHeight;
    }
    out.Argb.assign(static_cast<std::size_t>(out.Width) * out.Height, 0);

    // Everything below is affine in the output pixel, so it steps in 16.16 fixed point:
    // (lx, ly) the point in the drawn rectangle, (u, v) the texel in the chosen level. Along an
    // output row the local point moves by (c, s); rows start afresh.
    const double su = (q.FlipX ? -1.0 : 1.0) * stepX * levelScale;
    const double sv = (q.FlipY ? -1.0 : 1.0) * stepY * levelScale;
    const double u0 = (q.SrcX + (q.FlipX ? dw * stepX : 0.0)) * levelScale - 0.5;
    const double v0 = (q.SrcY + (q.FlipY ? dh * stepY : 0.0)) * levelScale - 0.5;
    RowWalk walk{};
    walk.LxStep = Fixed(c);
    walk.LyStep = Fixed(s);
    walk.UStep = Fixed(c * su);
    walk.VStep = Fixed(s * sv);
    walk.Width = Fixed(dw);
    walk.Height = Fixed(dh);
    walk.MaxX = level.Width - 1;
    walk.MaxY = level.Height - 1;
    walk.Stride = level.Width;
    walk.Texels = level.Pixels.data();
    // Premultiplied tint in texel byte order: blue, green, red, alpha.
    const std::uint32_t ta = q.Tint[3];
    walk.Multiplier[0] = static_cast<std::uint16_t>((q.Tint[2] * ta + 127) / 255);
    walk.Multiplier[1] = static_cast<std::uint16_t>((q.Tint[1] * ta + 127) / 255);
    walk.Multiplier[2] = static_cast<std::uint16_t>((q.Tint[0] * ta + 127) / 255);
    walk.Multiplier[3] = static_cast<std::uint16_t>(ta);
    const bool tinted =
        q.Tint[0] != 255 || q.Tint[1] != 255 || q.Tint[2] != 255 || q.Tint[3] != 255;

    const double px0 = out.OffsetX + 0.5;
    for (int oy = 0; oy < out.Height; ++oy) {
        const double py = out.OffsetY + oy + 0.5;
        const double lxStart = px0 * c - py * s + pivotX;
        const double lyStart = px0 * s + py * c + pivotY;
        walk.Lx = Fixed(lxStart);
        walk.Ly = Fixed(lyStart);
        walk.U = Fixed(u0 + lxStart * su);
        walk.V = Fixed(v0 + lyStart * sv);
        std::uint32_t* row = &out.Argb[static_cast<std::size_t>(oy) * out.Width];
        // Unrotated rectangles have no partly covered pixels; white tints multiply by nothing.
        if (rotated) {
            // Only the part of the row the turned rectangle covers; the rest of its bounding
            // box (a third of it on average) stays transparent.
            const auto [first, last] = CoveredRun(lxStart, c, dw, lyStart, s, dh, out.Width);
            if (first >= last) {
                continue;
            }
            // Where the point is half a pixel inside on both axes, the pixel is fully covered:
            // no edge weighting (the same run shifted in by a pixel, less a pixel of margin).
            auto [inFirst, inLast] =
                CoveredRun(lxStart - 1.0, c, dw - 2.0, lyStart - 1.0, s, dh - 2.0, out.Width, 1.0);
            inFirst = std::clamp(inFirst, first, last);
            inLast = std::clamp(inLast, inFirst, last);
            auto run = [&](int from, int to, bool edges) {
                if (from >= to) {
                    return;
                }
                RowWalk at = walk;
                at.Lx += from * walk.LxStep;
                at.Ly += from * walk.LyStep;
                at.U += from * walk.UStep;
                at.V += from * walk.VStep;
                if (edges) {
                    tinted ? BakeRow<true, true>(at, row + from, to - from)
                           : BakeRow<true, false>(at, row + from, to - from);
                } else {
                    tinted ? BakeRow<false, true>(at, row + from, to - from)
                           : BakeRow<false, false>(at, row + from, to - from);
                }
            };
            run(first, inFirst, true);
            run(inFirst, inLast, false);
            run(inLast, last, true);
        } else {
            tinted ? BakeRow<false, true>(walk, row, out.Width)
                   : BakeRow<false, false>(walk, row, out.Width);
        }
    }
}

}  // namespace eng
