/*
 * Shared helpers for the render tests: they open an offscreen display, name the colours to probe
 * for, compare pixels with a tolerance, and build file names that do not collide between tests.
 * The functions are inline so that several test files can include them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/Bitmap.h"
#include "render/Display.h"

namespace eng::testing {

// A hidden 540x960 display on SDL's offscreen driver; no screen needed.
inline std::unique_ptr<Display> MakeOffscreen(RendererKind kind = RendererKind::Software,
                                              int width = 540, int height = 960) {
    DisplayDef def;
    def.Mode = DisplayMode::Offscreen;
    def.Renderer = kind;
    def.Width = width;
    def.Height = height;
    // Without vertical sync, presenting a frame does not wait for a refresh.
    def.VSync = false;
    return Display::Create(def);
}

inline Bitmap Solid(int width, int height, Pixel colour) {
    return Bitmap(width, height, colour);
}

constexpr Pixel RED{255, 0, 0, 255};
constexpr Pixel GREEN{0, 255, 0, 255};
constexpr Pixel BLUE{0, 0, 255, 255};
constexpr Pixel WHITE{255, 255, 255, 255};
constexpr Pixel YELLOW{255, 255, 0, 255};

// Colour channels within `tolerance` of each other (filtering and blending round).
inline bool IsNear(Pixel actual, Pixel expected, int tolerance = 8) {
    // The channels are widened to int, so a difference can go negative instead of wrapping. With a
    // tolerance of 8, an expected 128 accepts 120 to 136. Alpha is not compared.
    auto close = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b);
}

// Same test as IsNear, but a failure prints both colours.
inline ::testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 8) {
    if (IsNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

// A file name in the temporary folder that no other test shares.
inline std::string TempPath(const std::string& name) {
    // Null when no test is running; the prefix is then empty.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix =
        test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + "." : "";
    // Parameterised tests have slashes in their names, as in Backends/SdlRenderer2DTest, which
    // would otherwise be taken for folders.
    for (char& c : prefix) {
        c = c == '/' ? '_' : c;
    }
    return ::testing::TempDir() + "mg-render-" + prefix + name;
}

}  // namespace eng::testing
