#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/SoftwareImage.h"

namespace eng {
namespace {

// A turned opaque picture covers each screen pixel by exactly the share of the pixel that lies
// in the turned rectangle (one axis at a time, as the edges are weighted): no pixel of it may be
// dropped or half drawn, however the rows are walked.
struct TurnCase {
    int Width;
    int Height;
    float Degrees;
    // A fraction of the baked size, not pixels; outside 0..1 the pivot lies off the picture.
    float PivotX;
    float PivotY;
};

class TurnedBake : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedBake, EveryPixelHasTheCoverageOfTheTurnedRectangle) {
    const TurnCase t = GetParam();
    std::vector<std::uint8_t> white(16 * 16 * 4, 255);
    SoftwareImage image(white.data(), 16, 16, 16 * 4);
    BakeRequest q;
    q.SrcWidth = 16;
    q.SrcHeight = 16;
    q.DstWidth = t.Width;
    q.DstHeight = t.Height;
    q.RotationDegrees = t.Degrees;
    q.PivotX = t.PivotX;
    q.PivotY = t.PivotY;
    BakedPixels out;
    image.Bake(q, out);
    ASSERT_GT(out.Width, 0);
    const double r = t.Degrees * math::DEG2RAD;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double w = t.Width;
    const double h = t.Height;
    int worst = 0;
    double total = 0.0;
    for (int oy = 0; oy < out.Height; ++oy) {
        for (int ox = 0; ox < out.Width; ++ox) {
            const double px = out.OffsetX + ox + 0.5;
            const double py = out.OffsetY + oy + 0.5;
            const double lx = px * c - py * s + t.PivotX * w;
            const double ly = px * s + py * c + t.PivotY * h;
            // Distance to the nearer edge plus half a pixel: a centre on the edge gives 0.5, one
            // 0.25 px inside gives 0.75, one half a pixel outside gives 0.
            const double cx = std::clamp(std::min(lx, w - lx) + 0.5, 0.0, 1.0);
            const double cy = std::clamp(std::min(ly, h - ly) + 0.5, 0.0, 1.0);
            const int expected = static_cast<int>(std::lround(255.0 * cx * cy));
            const int alpha =
                static_cast<int>(out.Argb[static_cast<std::size_t>(oy) * out.Width + ox] >> 24);
            worst = std::max(worst, std::abs(alpha - expected));
            total += alpha;
        }
    }
    EXPECT_LE(worst, 3);
    // Pixels cut off by too small an output never enter the loop, so only the sum can show them:
    // 40x40 must give 1600 within 32.
    EXPECT_NEAR(total / 255.0, w * h, 0.02 * w * h);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, TurnedBake,
    ::testing::Values(TurnCase{40, 40, 0.5f, 0.5f, 0.5f}, TurnCase{40, 40, 45.0f, 0.5f, 0.5f},
                      TurnCase{37, 23, 90.0f, 0.5f, 0.5f}, TurnCase{60, 12, 133.5f, 0.2f, 0.9f},
                      TurnCase{9, 70, 271.0f, 0.5f, 0.5f}, TurnCase{150, 150, 359.5f, 0.5f, 0.5f},
                      TurnCase{3, 3, 30.0f, 1.5f, -0.5f}));

}  // namespace
}  // namespace eng
