/*
 * Checks how sprites get from a JSON manifest and picture files to a drawable sprite, and what
 * happens when either is bad. The fixture fills a temporary folder with two good PNGs and one text
 * file posing as a PNG; a test then writes a manifest, points the asset roots at the folder,
 * builds a library on a renderer and loads the manifest before looking names up. The asset roots
 * and the current library are global state, so the fixture puts the roots back and each library
 * lives only within its test. Lookups hit a recording renderer, except in the one test that needs
 * real decoding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "render/Bitmap.h"
#include "render/ImageCodec.h"
#include "render/RecordingRenderer2D.h"
#include "render/SpriteLibrary.h"

namespace eng {
namespace {

class SpriteLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::TempPath("sprites");
        // Starts from an empty folder, because the missing-manifest test relies on there being no
        // manifest.json.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/sprites/ui");
        ASSERT_TRUE(
            ImageCodec::SavePng(Bitmap(40, 20, testing::RED), dir + "/sprites/ui/button.png"));
        ASSERT_TRUE(
            ImageCodec::SavePng(Bitmap(256, 256, testing::GREEN), dir + "/sprites/sphere.png"));
        std::ofstream(dir + "/sprites/broken.png") << "definitely not a picture";
        savedRoots = Paths::AssetRoots();
    }

    void TearDown() override { Paths::SetAssetRoots(savedRoots); }

    // Replaces any earlier manifest. The temporary stream closes at the end of the statement, so
    // the text is on disk before the library reads it.
    void WriteManifest(const std::string& text) { std::ofstream(dir + "/manifest.json") << text; }

    // Two good entries and three bad ones. "no_path" is rejected while the manifest loads;
    // "broken" and "absent" have a path and fail only when the sprite is asked for. Pivots are in
    // pixels here and become fractions of the size: 20 of 40 gives 0.5.
    static constexpr const char* MANIFEST = R"({
      "format": 1,
      "sprites": {
        "ui_button": {"path": "sprites/ui/button.png", "size": [40, 20], "pivot": [20, 10],
                      "border": [8, 4, 12, 6]},
        "sphere_0_face_1": {"path": "sprites/sphere.png", "size": [256, 256], "pivot": [128, 192],
                            "radius": 114, "rank": 0, "pixels_per_unit": 256},
        "broken": {"path": "sprites/broken.png", "size": [8, 8]},
        "absent": {"path": "sprites/absent.png", "size": [8, 8]},
        "no_path": {"size": [8, 8]}
      }})";

    std::string dir;
    std::vector<std::string> savedRoots;
    // A fixture member, so it outlives the library that each test creates on it as a local.
    RecordingRenderer2D device;
};

TEST_F(SpriteLibraryTest, LoadsSpritesByLogicalNameFromTheManifest) {
    WriteManifest(MANIFEST);
    // The first root does not exist, so the manifest and pictures must be found by going on to the
    // second.
    Paths::SetAssetRoots({dir + "/none", dir});
    SpriteLibrary library(device);
    EXPECT_EQ(SpriteLibrary::Current(), &library);
    ASSERT_TRUE(library.LoadManifest());

    const Sprite button = library.Get("ui_button");
    ASSERT_TRUE(button.IsValid());
    EXPECT_EQ(button.Name, "ui_button");
    EXPECT_EQ(button.Width, 40);
    EXPECT_EQ(button.Height, 20);
    EXPECT_FLOAT_EQ(button.Pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(button.Pivot.y, 0.5f);
    // [left, top, right, bottom]
    EXPECT_FLOAT_EQ(button.BorderLeft, 8);
    EXPECT_FLOAT_EQ(button.BorderTop, 4);
    EXPECT_FLOAT_EQ(button.BorderRight, 12);
    EXPECT_FLOAT_EQ(button.BorderBottom, 6);
    EXPECT_TRUE(button.IsSliced());

    // The static lookup goes through the current library, which is the one constructed above.
    const Sprite face = SpriteLibrary::Find("sphere_0_face_1");
    ASSERT_TRUE(face.IsValid());
    EXPECT_FLOAT_EQ(face.Pivot.y,
                    0.25f);  // 192 px from the top of 256: a quarter up from the bottom
    EXPECT_FLOAT_EQ(face.PixelsPerUnit, 256);
    EXPECT_FALSE(face.IsSliced());
    EXPECT_FLOAT_EQ(library.GetNumber("sphere_0_face_1", "radius", 0), 114);
    EXPECT_FLOAT_EQ(library.GetNumber("sphere_0_face_1", "missing", -1), -1);

    // Loaded once: the same texture every time.
    EXPECT_EQ(library.Get("ui_button").TextureId, button.TextureId);
}

TEST_F(SpriteLibraryTest, BadEntriesGiveInvalidSpritesAndOneWarningEach) {
    WriteManifest(MANIFEST);
    Paths::SetAssetRoots({dir});
    SpriteLibrary library(device);
    LogCapture log;
    ASSERT_TRUE(library.LoadManifest());
    EXPECT_EQ(log.CountContaining("skipped 1"), 1u);
    // The second round proves that failures are remembered: "broken" and "absent" are asked for
    // four times in all, yet only two read warnings may appear, and "unknown" gives one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(library.Get("broken").IsValid());
        EXPECT_FALSE(library.Get("absent").IsValid());
        EXPECT_FALSE(library.Get("unknown").IsValid());
    }
    EXPECT_EQ(log.CountContaining("Cannot read picture"), 2u);
    EXPECT_EQ(log.CountContaining("Unknown sprite unknown"), 1u);
    EXPECT_TRUE(library.Get("ui_button").IsValid());
}

TEST_F(SpriteLibraryTest, MissingOrMalformedManifestIsLoggedAndTolerated) {
    Paths::SetAssetRoots({dir});
    SpriteLibrary library(device);
    LogCapture log;
    EXPECT_FALSE(library.LoadManifest());
    EXPECT_EQ(log.CountContaining("not found"), 1u);
    // Cut-off JSON, a top level that is not an object, and "sprites" that is not an object: each
    // must make loading return false.
    for (const char* text : {"{", "[]", R"({"sprites": 5})"}) {
        WriteManifest(text);
        EXPECT_FALSE(library.LoadManifest()) << text;
    }
    EXPECT_FALSE(library.Get("ui_button").IsValid());
    EXPECT_FALSE(SpriteLibrary::Find("ui_button").IsValid());
}

TEST_F(SpriteLibraryTest, SpritesAddedInMemoryAreFound) {
    SpriteLibrary library(device);
    const Sprite s = library.Add("dot", Bitmap(6, 4, testing::WHITE), {0.5f, 0.0f});
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(library.Get("dot").TextureId, s.TextureId);
    EXPECT_FLOAT_EQ(library.Get("dot").Pivot.y, 0.0f);
    EXPECT_TRUE(device.HasTexture(s.TextureId));
    // Reusing a name replaces the sprite. The copy in s still carries the old texture id, which no
    // longer refers to a live texture.
    library.Add("dot", Bitmap(2, 2, testing::WHITE));
    EXPECT_FALSE(device.HasTexture(s.TextureId));  // the replaced picture is freed
}

TEST_F(SpriteLibraryTest, WithoutLibraryFindGivesInvalidSprite) {
    // Holds only while no library is alive, so a destroyed library must not remain the current
    // one.
    ASSERT_EQ(SpriteLibrary::Current(), nullptr);
    EXPECT_FALSE(SpriteLibrary::Find("anything").IsValid());
}

// The real backend decodes the file, so a picture that is only a PNG header fails there too.
TEST_F(SpriteLibraryTest, CorruptPictureFailsOnTheSdlBackend) {
    auto display = testing::MakeOffscreen();
    ASSERT_NE(display, nullptr);
    {
        // Binary mode keeps the newline bytes from being translated on Windows, and the inner
        // scope closes the file before the library opens it.
        std::ofstream f(dir + "/sprites/header-only.png", std::ios::binary);
        // The PNG signature followed by zeros where the first chunk belongs. The explicit length
        // is what gets the zero bytes written; a plain literal would end at the first one.
        f << "\x89PNG\r\n\x1a\n" << std::string(24, '\0');
    }
    WriteManifest(
        R"({"sprites": {"x": {"path": "sprites/header-only.png"}, "ok": {"path": "sprites/sphere.png"}}})");
    Paths::SetAssetRoots({dir});
    SpriteLibrary library(display->Renderer());
    ASSERT_TRUE(library.LoadManifest());
    LogCapture log;
    EXPECT_FALSE(library.Get("x").IsValid());
    EXPECT_EQ(log.CountContaining("Cannot read picture"), 1u);
    EXPECT_TRUE(library.Get("ok").IsValid());
}

// A picture that turns only in part names its pieces; pieces that cannot serve (missing, outside
// the picture, or in pieces themselves) leave it turning whole, with a warning.
TEST_F(SpriteLibraryTest, APictureInPartsGetsItsPiecesOrTurnsWhole) {
    // Each failing entry breaks one rule. "lost" names a piece that has no entry, "wide" has a
    // frame reaching 200 + 128 = 328 in a picture 256 wide, and "nested" uses "ball", which has
    // parts of its own. The frame of "ball" ends at 192 by 160, inside the picture; its turning
    // piece is 40x20, so a piece need not match the 128x64 frame in pixels.
    WriteManifest(R"({"sprites": {
      "ball": {"path": "sprites/sphere.png", "size": [256, 256], "upright": "body",
               "turning": "eyes", "turning_frame": [64, 96, 128, 64]},
      "body": {"path": "sprites/sphere.png", "size": [256, 256]},
      "eyes": {"path": "sprites/ui/button.png", "size": [40, 20]},
      "lost": {"path": "sprites/sphere.png", "size": [256, 256], "upright": "body",
               "turning": "nowhere", "turning_frame": [64, 96, 128, 64]},
      "wide": {"path": "sprites/sphere.png", "size": [256, 256], "upright": "body",
               "turning": "eyes", "turning_frame": [200, 96, 128, 64]},
      "nested": {"path": "sprites/sphere.png", "size": [256, 256], "upright": "ball",
                 "turning": "eyes", "turning_frame": [0, 0, 10, 10]}
    }})");
    Paths::SetAssetRoots({dir});
    SpriteLibrary library(device);
    ASSERT_TRUE(library.LoadManifest());
    // Capturing starts after loading, so the three warnings counted below must come from the
    // lookups.
    LogCapture log;
    const Sprite ball = library.Get("ball");
    ASSERT_TRUE(ball.Parts);
    EXPECT_EQ(ball.Parts->Upright.Name, "body");
    EXPECT_EQ(ball.Parts->Turning.Name, "eyes");
    EXPECT_EQ(ball.Parts->FrameX, 64);
    EXPECT_EQ(ball.Parts->FrameHeight, 64);
    EXPECT_FALSE(library.Get("body").Parts);
    for (const char* name : {"lost", "wide", "nested"}) {
        SCOPED_TRACE(name);
        const Sprite whole = library.Get(name);
        EXPECT_TRUE(whole.IsValid());
        EXPECT_FALSE(whole.Parts);
    }
    EXPECT_EQ(log.CountContaining("names pieces it cannot use"), 3u);
}

}  // namespace
}  // namespace eng
