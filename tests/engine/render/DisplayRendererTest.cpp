#include <gtest/gtest.h>

#include "render/Display.h"

namespace eng {
namespace {

// Left to choose, the display trades GL for the software renderer only when GL rasterises on
// the CPU; a GPU driver built with LLVM must keep GL.
TEST(DisplayRenderer, TellsCpuRasterisersFromGpuDrivers) {
    struct Case {
        const char* Name;
        bool Cpu;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"virgl (Virtio-GPU)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Cpu, Display::IsCpuRasteriser(c.Name)) << c.Name;
    }
}

}  // namespace
}  // namespace eng
