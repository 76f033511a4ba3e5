#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "render/Bitmap.h"
#include "render/Display.h"
#include "render/FontLibrary.h"
#include "render/ImageCodec.h"
#include "render/SdlRenderer2D.h"
#include "render/TextCache.h"

namespace eng {
namespace {

using testing::BLUE;
using testing::GREEN;
using testing::Near;
using testing::RED;
using testing::WHITE;
using testing::YELLOW;

constexpr Color CLEAR_BLUE{0, 0, 1, 1};

// Every drawing check runs on the software renderer and on an accelerated one (GL on the
// offscreen driver where a GL context exists).
class SdlRenderer2DTest : public ::testing::TestWithParam<RendererKind> {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The system's GL driver keeps allocations that the leak checker reports once SDL
        // unloads it; the software renderer covers the drawing code under the sanitizers.
        if (GetParam() == RendererKind::Accelerated) {
            GTEST_SKIP() << "GL driver under the leak checker";
        }
#endif
        display = testing::MakeOffscreen(GetParam());
        ASSERT_NE(display, nullptr);
        r = &display->Renderer();
        r->BeginFrame(CLEAR_BLUE);
    }

    Sprite Make(const Bitmap& pixels, const char* name = "s") {
        Sprite s;
        s.Name = name;
        const TextureInfo info = r->CreateTexture(pixels);
        s.TextureId = info.Id;
        s.Width = info.Width;
        s.Height = info.Height;
        return s;
    }

    // Left half red, right half green.
    Sprite Halves() {
        Bitmap b(20, 10, RED);
        b.FillRect(10, 0, 10, 10, GREEN);
        return Make(b, "halves");
    }

    Pixel At(int x, int y) {
        if (!frame) {
            frame = r->ReadPixels();
        }
        return frame->GetPixel(x, y);
    }

    std::unique_ptr<Display> display;
    SdlRenderer2D* r = nullptr;
    std::optional<Bitmap> frame;
};

TEST_P(SdlRenderer2DTest, ClearsFillsAndDrawsTintedSprites) {
    r->FillRect({10, 10, 20, 20}, Color::Hex(0xFF0000));
    r->DrawSprite(Make(testing::Solid(4, 4, GREEN)), {100, 100, 40, 40}, Color::White());
    r->DrawSprite(Make(testing::Solid(4, 4, WHITE)), {200, 100, 40, 40}, Color::Hex(0xFFFF00));
    r->FillRect({300, 300, 20, 20}, Color{1, 1, 1, 0.5f});
    r->DrawSprite(Make(testing::Solid(4, 4, WHITE)), {400, 100, 40, 40}, Color{1, 0, 0, 0.5f});
    EXPECT_TRUE(Near(At(5, 5), BLUE));
    EXPECT_TRUE(Near(At(20, 20), RED));
    EXPECT_TRUE(Near(At(120, 120), GREEN));
    EXPECT_TRUE(Near(At(220, 120), YELLOW));
    EXPECT_TRUE(Near(At(310, 310), Pixel{128, 128, 255, 255}));
    EXPECT_TRUE(Near(At(420, 120), Pixel{128, 0, 128, 255}));
    EXPECT_TRUE(Near(At(150, 120), BLUE));  // just right of the green square
}

TEST_P(SdlRenderer2DTest, RotatesCounterClockwiseAboutThePivot) {
    const Sprite s = Halves();
    r->DrawSprite(s, {100, 200, 80, 40}, Color::White(), 90.0f);          // centre (140, 220)
    r->DrawSprite(s, {300, 200, 80, 40}, Color::White(), 180.0f);         // centre (340, 220)
    r->DrawSprite(s, {100, 400, 80, 40}, Color::White(), 90.0f, {0, 0});  // about its top-left
    // A quarter turn counter-clockwise: the right half (green) points up.
    EXPECT_TRUE(Near(At(140, 200), GREEN));
    EXPECT_TRUE(Near(At(140, 240), RED));
    EXPECT_TRUE(Near(At(110, 220), BLUE));  // the long side now runs vertically
    // Half a turn: green on the left.
    EXPECT_TRUE(Near(At(320, 220), GREEN));
    EXPECT_TRUE(Near(At(360, 220), RED));
    // About the top-left corner (100, 400): the rectangle swings up to x 100..140, y 320..400.
    EXPECT_TRUE(Near(At(120, 390), RED));
    EXPECT_TRUE(Near(At(120, 330), GREEN));
    EXPECT_TRUE(Near(At(120, 420), BLUE));
}

TEST_P(SdlRenderer2DTest, NegativeWidthMirrors) {
    r->DrawSprite(Halves(), {340, 100, -40, 20}, Color::White());
    EXPECT_TRUE(Near(At(305, 110), GREEN));
    EXPECT_TRUE(Near(At(335, 110), RED));
    EXPECT_TRUE(Near(At(345, 110), BLUE));
}

TEST_P(SdlRenderer2DTest, ClipsNestAndIntersect) {
    r->PushClip({100, 100, 40, 40});
    r->PushClip({120, 80, 60, 40});  // intersection: x 120..140, y 100..120
    r->FillRect({0, 0, 540, 960}, Color::Hex(0xFF0000));
    r->PopClip();
    r->DrawSprite(Make(testing::Solid(2, 2, GREEN)), {90, 130, 100, 100}, Color::White());
    r->PopClip();
    r->PushClip({500, 500, 0, 0});
    r->FillRect({0, 0, 540, 960}, Color::White());
    r->PopClip();
    EXPECT_TRUE(Near(At(130, 110), RED));
    EXPECT_TRUE(Near(At(110, 110), BLUE));
    EXPECT_TRUE(Near(At(130, 90), BLUE));
    EXPECT_TRUE(Near(At(110, 135), GREEN));  // inside the outer clip only
    EXPECT_TRUE(Near(At(150, 135), BLUE));
    EXPECT_TRUE(Near(At(500, 500), BLUE));  // an empty clip draws nothing
}

TEST_P(SdlRenderer2DTest, SlicedSpritesKeepTheirBorders) {
    Bitmap b(12, 12, RED);
    b.FillRect(4, 4, 4, 4, GREEN);
    Sprite s = Make(b, "panel");
    s.BorderLeft = s.BorderRight = s.BorderTop = s.BorderBottom = 4;
    r->DrawSprite(s, {50, 400, 200, 60}, Color::White());
    // Probes stay clear of the piece edges, where stretched pieces blend with their neighbours.
    EXPECT_TRUE(Near(At(52, 430), RED));   // left border, 4 px wide
    EXPECT_TRUE(Near(At(150, 402), RED));  // top border
    EXPECT_TRUE(Near(At(150, 430), GREEN));
    EXPECT_TRUE(Near(At(247, 457), RED));  // bottom-right corner
    r->SetSliceScale(3.0f);
    r->DrawSprite(s, {300, 400, 200, 60}, Color::White());
    r->SetSliceScale(1.0f);
    frame.reset();
    EXPECT_TRUE(Near(At(309, 430), RED));  // borders now 12 px
    EXPECT_TRUE(Near(At(400, 430), GREEN));
    EXPECT_TRUE(Near(At(400, 409), RED));
}

TEST_P(SdlRenderer2DTest, FilledSpritesDrawTheirFilledPart) {
    const Sprite s = Make(testing::Solid(8, 8, GREEN));
    r->DrawSpriteFilled(s, {50, 600, 100, 20}, Color::White(), FillMethod::Horizontal, 0.5f);
    r->DrawSpriteFilled(s, {200, 600, 20, 100}, Color::White(), FillMethod::Vertical, 0.25f);
    r->DrawSpriteFilled(s, {300, 600, 100, 100}, Color::White(), FillMethod::Radial360, 0.25f);
    r->DrawSpriteFilled(s, {450, 600, 20, 20}, Color::White(), FillMethod::Radial360, 0.0f);
    EXPECT_TRUE(Near(At(75, 610), GREEN));
    EXPECT_TRUE(Near(At(125, 610), BLUE));
    EXPECT_TRUE(Near(At(210, 690), GREEN));  // from the bottom
    EXPECT_TRUE(Near(At(210, 620), BLUE));
    EXPECT_TRUE(Near(At(375, 625), GREEN));  // clockwise from the top: the top-right quarter
    EXPECT_TRUE(Near(At(375, 675), BLUE));
    EXPECT_TRUE(Near(At(325, 625), BLUE));
    EXPECT_TRUE(Near(At(460, 610), BLUE));
}

TEST_P(SdlRenderer2DTest, InvalidOrFreedSpritesDrawNothing) {
    Sprite s = Make(testing::Solid(4, 4, RED));
    r->DestroyTexture(s.TextureId);
    r->DrawSprite(s, {0, 0, 540, 960}, Color::White());
    r->DrawSprite(Sprite{}, {0, 0, 540, 960}, Color::White());
    Sprite stranger = s;
    stranger.TextureId = 12345;
    r->DrawSpriteFilled(stranger, {0, 0, 540, 960}, Color::White(), FillMethod::Radial360, 0.5f);
    EXPECT_TRUE(Near(At(270, 480), BLUE));

    const std::string corrupt = testing::TempPath("corrupt-sprite.png");
    std::ofstream(corrupt) << "not a png";
    LogCapture log;
    EXPECT_EQ(r->LoadTexture(corrupt).Id, 0u);
    EXPECT_EQ(r->LoadTexture(testing::TempPath("absent.png")).Id, 0u);
    EXPECT_EQ(log.CountContaining("Cannot read picture"), 2u);
}

// Picture files are read when first drawn: the size comes from the header at once, the pixels
// on the first draw; a file whose pixels cannot be read draws nothing, saying so once.
// Read one by one as each is first drawn, or read ahead together for the frame (repeats and an
// unknown picture among them): the same pictures, and the broken file is reported once either way.
TEST_P(SdlRenderer2DTest, PictureFilesAreReadWhenFirstDrawnOrTogetherAhead) {
    const Pixel colours[] = {RED, GREEN, BLUE, WHITE, YELLOW, Pixel{255, 0, 255, 255}};
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read when drawn");
        r->BeginFrame(Color::Black());
        frame.reset();
        std::vector<std::string> files;
        for (std::size_t i = 0; i < std::size(colours); ++i) {
            Bitmap halves(20, 10, colours[i]);
            halves.FillRect(10, 0, 10, 10, BLUE);
            const std::vector<std::uint8_t> png = ImageCodec::EncodePng(halves);
            files.push_back(
                testing::TempPath(std::to_string(ahead) + "-" + std::to_string(i) + ".png"));
            std::ofstream(files.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
            if (i == 0) {
                const std::string cut = testing::TempPath(std::to_string(ahead) + "-cut.png");
                std::ofstream(cut, std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()), 40);
                files.push_back(cut);
            }
        }

        LogCapture log;
        std::vector<TextureInfo> pictures;
        std::vector<std::uint32_t> ids{9999};
        for (const std::string& file : files) {
            pictures.push_back(r->LoadTexture(file));
            ASSERT_NE(pictures.back().Id, 0u);
            EXPECT_EQ(pictures.back().Width, 20);
            ids.push_back(pictures.back().Id);
            ids.push_back(pictures.back().Id);
        }
        EXPECT_EQ(log.CountContaining("Cannot read picture"), 0u);
        if (ahead) {
            r->PreparePictures(ids);
            EXPECT_EQ(log.CountContaining("Cannot read picture " + files[1]), 1u);
        }

        for (int drawn = 0; drawn < 2; ++drawn) {
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                Sprite s;
                s.TextureId = pictures[i].Id;
                s.Width = pictures[i].Width;
                s.Height = pictures[i].Height;
                r->DrawSprite(s, {0, 120.0f * static_cast<float>(i), 540, 100}, Color::White());
            }
            r->PreparePictures(ids);
        }
        std::size_t colour = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const int y = 120 * static_cast<int>(i) + 50;
            if (i == 1) {
                EXPECT_TRUE(Near(At(100, y), Pixel{0, 0, 0, 255}));  // the cut file: nothing
                continue;
            }
            EXPECT_TRUE(Near(At(100, y), colours[colour])) << i;
            EXPECT_TRUE(Near(At(440, y), BLUE)) << i;
            ++colour;
        }
        EXPECT_EQ(log.CountContaining("Cannot read picture " + files[1]), 1u);
        EXPECT_EQ(log.CountContaining("Cannot read picture"), 1u);
    }
}

TEST_P(SdlRenderer2DTest, TextDrawsInkWithOutlineAndReusesRenderedRuns) {
    TextStyle style;
    style.FontSize = 48;
    style.TextColor = Color::White();
    style.OutlineColor = Color::Hex(0xFF0000);
    style.OutlineWidth = 3;
    const Rect box{20, 820, 500, 80};
    r->DrawText("Hello мир", box, style);
    const TextCache::Stats first = r->TextStats();
    int white = 0;
    int red = 0;
    for (int y = 820; y < 900; ++y) {
        for (int x = 20; x < 520; ++x) {
            const Pixel p = At(x, y);
            white += testing::IsNear(p, WHITE, 30) ? 1 : 0;
            red += testing::IsNear(p, RED, 60) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 300);
    EXPECT_GT(red, 300);
    EXPECT_TRUE(Near(At(20, 822), BLUE));  // centred: nothing at the far left

    r->DrawText("Hello мир", box, style);
    EXPECT_EQ(r->TextStats().Misses, first.Misses);
    EXPECT_GT(r->TextStats().Hits, first.Hits);
}

TEST_P(SdlRenderer2DTest, SizeTagAndLineBreaksGrowTheMeasure) {
    TextStyle style;
    style.FontSize = 36;
    const Vector2 plain = r->MeasureText("A", style, 0);
    const Vector2 big = r->MeasureText("<size=72>A</size>", style, 0);
    const Vector2 scaled = r->MeasureText("<size=72>A</size>", style, 0, 0.5f);
    const Vector2 twoLines = r->MeasureText("A\nA", style, 0);
    EXPECT_GT(plain.x, 0.0f);
    EXPECT_NEAR(big.y, plain.y * 2, plain.y * 0.15f);
    EXPECT_NEAR(scaled.y, plain.y, 1.0f);
    EXPECT_NEAR(twoLines.y, plain.y * 2, 1.0f);
    EXPECT_NEAR(twoLines.x, plain.x, 0.5f);
}

// Turned, a picture in parts keeps its upright piece still and turns the other about the whole
// picture's pivot; unturned it is the whole picture.
TEST_P(SdlRenderer2DTest, APictureInPartsTurnsOnlyItsTurningPiece) {
    Sprite whole = Make(testing::Solid(40, 40, BLUE), "whole");
    auto parts = std::make_shared<SpriteParts>();
    parts->Upright = Make(testing::Solid(40, 40, GREEN), "upright");
    parts->Turning = Make(testing::Solid(20, 10, RED), "turning");
    parts->FrameX = 10;  // a bar along the top edge, centred
    parts->FrameY = 0;
    parts->FrameWidth = 20;
    parts->FrameHeight = 10;
    whole.Parts = parts;
    r->DrawSprite(whole, {100, 100, 40, 40}, Color::White(), 90.0f);
    r->DrawSprite(whole, {300, 100, 40, 40}, Color::White());
    EXPECT_TRUE(Near(At(120, 105), GREEN));  // the bar has left the top edge
    EXPECT_TRUE(Near(At(120, 135), GREEN));
    EXPECT_TRUE(Near(At(105, 120), RED));  // counter-clockwise: the top went left
    EXPECT_TRUE(Near(At(135, 120), GREEN));
    EXPECT_TRUE(Near(At(320, 120), BLUE));
}

INSTANTIATE_TEST_SUITE_P(Backends, SdlRenderer2DTest,
                         ::testing::Values(RendererKind::Software, RendererKind::Accelerated),
                         [](const auto& info) {
                             return std::string(
                                 info.param == RendererKind::Software ? "Software" : "Accelerated");
                         });

TEST(SdlRenderer2DSoftware, RepeatedDrawsReuseTheirBake) {
    auto display = testing::MakeOffscreen(RendererKind::Software);
    ASSERT_NE(display, nullptr);
    SdlRenderer2D& r = display->Renderer();
    ASSERT_TRUE(r.IsSoftware());
    Sprite s;
    const TextureInfo info = r.CreateTexture(testing::Solid(64, 64, GREEN));
    s.TextureId = info.Id;
    s.Width = s.Height = 64;
    for (int frame = 0; frame < 3; ++frame) {
        r.BeginFrame(CLEAR_BLUE);
        r.DrawSprite(s, {10.2f, 10.4f, 50, 50}, Color::White(), 33.3f);
        r.DrawSprite(s, {100, 10, 30, 30}, Color::Hex(0xFF8000));
        r.Present();
    }
    EXPECT_EQ(r.SoftwareBakes(), 2u);
}

// A sprite that turns, grows or fades a little every frame is drawn without filling the cache;
// once it stops, its last draw is kept. Both ways it looks the same.
TEST(SdlRenderer2DSoftware, AnAnimatedSpriteIsKeptOnlyOnceItStops) {
    auto display = testing::MakeOffscreen(RendererKind::Software);
    ASSERT_NE(display, nullptr);
    SdlRenderer2D& r = display->Renderer();
    Sprite s;
    const TextureInfo info = r.CreateTexture(testing::Solid(64, 64, GREEN));
    s.TextureId = info.Id;
    s.Width = s.Height = 64;
    struct Pose {
        float Degrees;
        float Size;
        float Alpha;
    };
    struct Case {
        const char* Name;
        Pose (*At)(int frame);
    };
    const Case cases[] = {
        {"turning",
         [](int f) {
             return Pose{10.0f + 5.0f * static_cast<float>(f), 60.0f, 1.0f};
         }},
        {"growing",
         [](int f) {
             return Pose{0.0f, 40.0f + 2.0f * static_cast<float>(f), 1.0f};
         }},
        {"fading",
         [](int f) {
             return Pose{0.0f, 61.0f, 1.0f - 0.02f * static_cast<float>(f)};
         }},
    };
    std::size_t bakes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto draw = [&](Pose p) {
            r.BeginFrame(CLEAR_BLUE);
            r.DrawSprite(s, {40, 40, p.Size, p.Size}, Color{1.0f, 1.0f, 1.0f, p.Alpha}, p.Degrees);
            r.Present();
            return r.ReadPixels();
        };
        for (int frame = 0; frame < 20; ++frame) {
            draw(c.At(frame));
        }
        EXPECT_EQ(r.SoftwareBakes(), bakes);
        const Pose still = c.At(30);
        const std::optional<Bitmap> moving = draw(still);
        const std::optional<Bitmap> kept = draw(still);
        const std::optional<Bitmap> again = draw(still);
        EXPECT_EQ(r.SoftwareBakes(), ++bakes);
        ASSERT_TRUE(moving && kept && again);
        auto bytes = [](const Bitmap& b) {
            return std::vector<std::uint8_t>(b.Data(), b.Data() + b.Pitch() * b.Height());
        };
        EXPECT_EQ(bytes(*moving), bytes(*kept));
        EXPECT_EQ(bytes(*kept), bytes(*again));
        EXPECT_FALSE(Near(moving->GetPixel(65, 65), BLUE));  // drawn, not left out
    }
}

// A screen whose pictures outgrow the bake cache keeps those that fit from frame to frame and
// draws the rest uncached, instead of evicting and baking every one of them every frame.
TEST(SdlRenderer2DSoftware, AFrameLargerThanTheCacheKeepsWhatFits) {
    auto display = testing::MakeOffscreen(RendererKind::Software);
    ASSERT_NE(display, nullptr);
    SdlRenderer2D& r = display->Renderer();
    // Twelve pictures of 1 MiB baked: more than the smallest cache (8 MiB) holds.
    std::vector<Sprite> sprites;
    for (int i = 0; i < 12; ++i) {
        Sprite s;
        s.TextureId = r.CreateTexture(testing::Solid(64, 64, i % 2 == 0 ? GREEN : RED)).Id;
        s.Width = s.Height = 64;
        sprites.push_back(s);
    }
    // Drawn in turn forwards and backwards, as layers come and go, so what one frame needs
    // last the next needs first.
    auto frame = [&](bool backwards) {
        r.BeginFrame(CLEAR_BLUE);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            r.DrawSprite(sprites[backwards ? sprites.size() - 1 - i : i], {0, 0, 512, 512},
                         Color::White());
        }
        r.Present();
        return r.ReadPixels();
    };
    frame(false);
    frame(false);
    const std::size_t kept = r.SoftwareBakes();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, sprites.size());
    for (int i = 0; i < 4; ++i) {
        const bool backwards = i % 2 == 0;
        const std::optional<Bitmap> shown = frame(backwards);
        ASSERT_TRUE(shown);
        // Some of the pictures are drawn uncached; the last one drawn is still what shows.
        EXPECT_TRUE(Near(shown->GetPixel(5, 5), backwards ? GREEN : RED));
    }
    EXPECT_EQ(r.SoftwareBakes(), kept);
}

// A software renderer on a surface of another layout cannot take baked pixels directly; they go
// through SDL textures instead and must look the same.
TEST(SdlRenderer2DSoftware, SurfaceOfAnotherLayoutDrawsThroughTextures) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        SdlRenderer2D r(renderer, FontDef{FontLibrary::DEFAULT_REGULAR, FontLibrary::DEFAULT_BOLD});
        ASSERT_TRUE(r.IsSoftware());
        r.BeginFrame(CLEAR_BLUE);
        Sprite s;
        const TextureInfo info = r.CreateTexture(testing::Solid(4, 4, WHITE));
        s.TextureId = info.Id;
        s.Width = s.Height = 4;
        r.DrawSprite(s, {10, 10, 40, 40}, Color::Hex(0xFFFF00));
        r.DrawSprite(s, {60, 10, 40, 40}, Color{1, 0, 0, 0.5f}, 45.0f);
        r.FillRect({110, 10, 40, 40}, Color{1, 1, 1, 0.5f});
        const std::optional<Bitmap> frame = r.ReadPixels();
        ASSERT_TRUE(frame.has_value());
        EXPECT_TRUE(Near(frame->GetPixel(30, 30), YELLOW));
        EXPECT_TRUE(Near(frame->GetPixel(80, 30), Pixel{128, 0, 128, 255}));
        EXPECT_TRUE(Near(frame->GetPixel(130, 30), Pixel{128, 128, 255, 255}));
        EXPECT_TRUE(Near(frame->GetPixel(180, 30), BLUE));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(DisplayWindow, WithoutADisplayNoWindowOpens) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedX11 = x11 != nullptr ? x11 : "";
    const std::string savedWayland = wayland != nullptr ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LogCapture log;
    DisplayDef def;  // the game's window
    EXPECT_EQ(Display::Create(def), nullptr);
    EXPECT_GE(log.CountContaining("Cannot open the window"), 1u);
    if (x11 != nullptr) {
        setenv("DISPLAY", savedX11.c_str(), 1);
    }
    if (wayland != nullptr) {
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    }
    // The headless fallback still works afterwards.
    EXPECT_NE(testing::MakeOffscreen(), nullptr);
}

TEST(SdlRenderer2DFonts, MissingFontDrawsNoTextButStillMeasures) {
    DisplayDef def;
    def.Mode = DisplayMode::Offscreen;
    def.VSync = false;
    def.Fonts = {"/nonexistent/regular.ttf", "/nonexistent/bold.ttf"};
    LogCapture log;
    auto display = Display::Create(def);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(log.CountContaining("Font not found"), 2u);
    SdlRenderer2D& r = display->Renderer();
    r.BeginFrame(CLEAR_BLUE);
    TextStyle style;
    r.DrawText("Hello", {0, 0, 540, 960}, style);
    const std::optional<Bitmap> frame = r.ReadPixels();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(Near(frame->GetPixel(270, 480), BLUE));
    EXPECT_GT(r.MeasureText("Hello", style, 0).x, 0.0f);
}

TEST(SdlRenderer2DFonts, ConfiguredFontIsTheDefaultDejaVu) {
    EXPECT_EQ(FontLibrary::ConfiguredPath(false), FontLibrary::DEFAULT_REGULAR);
    EXPECT_EQ(FontLibrary::ConfiguredPath(true), FontLibrary::DEFAULT_BOLD);
}

TEST(TextCacheTest, EvictsTheLeastRecentlyUsedRun) {
    auto display = testing::MakeOffscreen();
    ASSERT_NE(display, nullptr);
    FontLibrary fonts(FontLibrary::DEFAULT_REGULAR, FontLibrary::DEFAULT_BOLD);
    TextCache cache(display->Renderer(), fonts, 2);
    const RenderedText& a = cache.Get("alpha", 20, false, 0);
    EXPECT_GT(a.Fill.Width, 0);
    cache.Get("beta", 20, false, 0);
    cache.Get("alpha", 20, false, 0);  // hit: alpha is now the most recent
    cache.Get("alpha", 24, false, 0);  // another size is another entry: beta goes
    cache.Get("alpha", 20, false, 0);  // still there
    cache.Get("beta", 20, false, 0);   // gone: rendered again
    const TextCache::Stats& s = cache.GetStats();
    EXPECT_EQ(s.Hits, 2u);
    EXPECT_EQ(s.Misses, 4u);
    EXPECT_EQ(s.Evictions, 2u);
    EXPECT_EQ(cache.Count(), 2u);
}

}  // namespace
}  // namespace eng
