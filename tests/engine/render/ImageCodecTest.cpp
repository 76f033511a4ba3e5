/*
 * Encodes small bitmaps as PNG and JPEG, reads them back from memory and from disk, and compares
 * pixels. PNG must match exactly, JPEG within a tolerance. Bad input must give an empty result and
 * log lines rather than a crash.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "render/Bitmap.h"
#include "render/ImageCodec.h"

namespace eng {
namespace {

using testing::Near;

// Green fills the right half and blue the lower left quarter, leaving red at the upper left. The
// layout has no symmetry, so a flipped or shifted image would not match.
Bitmap Quadrants() {
    Bitmap b(16, 8, testing::RED);
    b.FillRect(8, 0, 8, 8, testing::GREEN);
    b.FillRect(0, 4, 8, 4, Pixel{0, 0, 255, 128});
    return b;
}

TEST(ImageCodec, PngRoundTripsExactlyThroughFileAndMemory) {
    const Bitmap original = Quadrants();
    const std::string path = testing::TempPath("codec.png");
    ASSERT_TRUE(ImageCodec::SavePng(original, path));
    const std::optional<Bitmap> fromFile = ImageCodec::Load(path);
    const std::vector<std::uint8_t> bytes = ImageCodec::EncodePng(original);
    const std::optional<Bitmap> fromMemory = ImageCodec::Decode(bytes);
    for (const auto& loaded : {fromFile, fromMemory}) {
        ASSERT_TRUE(loaded.has_value());
        ASSERT_EQ(loaded->Width(), 16);
        ASSERT_EQ(loaded->Height(), 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(loaded->GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageCodec, JpgKeepsColoursApproximately) {
    Bitmap original(32, 32, testing::YELLOW);
    original.FillRect(16, 0, 16, 32, testing::BLUE);
    const std::vector<std::uint8_t> jpg = ImageCodec::EncodeJpg(original, 95);
    // Fatal, because the next lines read the first two bytes.
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);  // JPEG start-of-image marker
    EXPECT_EQ(jpg[1], 0xD8);
    const std::optional<Bitmap> decoded = ImageCodec::Decode(jpg);
    ASSERT_TRUE(decoded.has_value());
    // JPEG is lossy and blurs edges, so both samples lie 12 px from the seam at x = 16 and may
    // differ by up to 24.
    EXPECT_TRUE(Near(decoded->GetPixel(4, 16), testing::YELLOW, 24));
    EXPECT_TRUE(Near(decoded->GetPixel(28, 16), testing::BLUE, 24));

    const std::string path = testing::TempPath("codec.jpg");
    ASSERT_TRUE(ImageCodec::SaveJpg(original, path));
    const std::optional<Bitmap> loaded = ImageCodec::Load(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 32);
}

TEST(ImageCodec, BadInputGivesNothingAndALogLine) {
    const std::string corrupt = testing::TempPath("corrupt.png");
    {
        // The text starts with the real eight-byte PNG signature, so looking at the signature
        // alone would not reject it. The enclosing block closes the file, which flushes it before
        // Load reads it.
        std::ofstream f(corrupt, std::ios::binary);
        f << "\x89PNG\r\n\x1a\n this is not a picture";
    }
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    LogCapture log;
    EXPECT_FALSE(ImageCodec::Load(testing::TempPath("missing.png")).has_value());
    EXPECT_FALSE(ImageCodec::Load(corrupt).has_value());
    EXPECT_FALSE(ImageCodec::Decode(garbage).has_value());
    EXPECT_FALSE(ImageCodec::Decode({}).has_value());
    EXPECT_TRUE(ImageCodec::EncodePng(Bitmap()).empty());
    EXPECT_FALSE(ImageCodec::SavePng(Quadrants(), testing::TempPath("no/such/folder/x.png")));
    // Six calls fail above, so at least one line per call is expected in total.
    EXPECT_GE(log.Lines().size(), 6u);
}

}  // namespace
}  // namespace eng
