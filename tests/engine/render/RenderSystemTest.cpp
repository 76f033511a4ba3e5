/*
 * Runs whole engine frames through a RenderSystem and checks what was drawn, in what order and
 * when captures arrive. One fixture draws into a recording device, so commands, the clear colour
 * and live textures can be inspected; the other uses an offscreen SDL display, so real pixels can
 * be read. Both register the system with the world in SetUp and create a camera. A test then sets
 * up sprites, overlays or a capture request, calls Step() to run a frame, and reads the results
 * from the device or the system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "async/Task.h"
#include "core/GameObject.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/ImageCodec.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "render/SpriteRenderer.h"
#include "render/Texture.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

using testing::Near;

// The null backend: logic-only runs draw through a recording device without SDL.
class RenderSystemTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        render = std::make_unique<RenderSystem>(device);
        world->AddSystem(render.get());
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->BackgroundColor = Color::Hex(0x336699);
    }

    // The order matters. Scene objects go first, while the render system and device still exist.
    // The world was given a raw pointer, so the system is removed from it before render is
    // destroyed; otherwise the world would keep a dangling pointer.
    void TearDown() override {
        world->Clear();
        world->RemoveSystem(render.get());
        render.reset();
        EngineFixture::TearDown();
    }

    // Declared before render, which is built on it: members are destroyed in reverse order, so the
    // device goes last.
    RecordingRenderer2D device;
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldInOrder) {
    std::vector<std::string> calls;
    Sprite s;
    s.Name = "world";
    s.TextureId = device.CreateTexture(Bitmap(4, 4)).Id;
    s.Width = s.Height = 4;
    // Order 1000 is far above the overlays' 0 and 10, yet the sprite must still be the first
    // command: overlay order ranks overlays among themselves, not against sprites.
    GameObject::Create("Sprite")->AddComponent<SpriteRenderer>(s, 1000);
    auto overlay = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // by the time the overlay runs.
        return [&calls, name](Renderer2D& r) {
            calls.emplace_back(name);
            r.FillRect({0, 0, 1, 1}, Color::White());
        };
    };
    render->AddOverlay(overlay("top"), 10);
    const int hud = render->AddOverlay(overlay("hud"), 0);
    // Same order as "hud", so the tie is settled by the order of adding. "top" was added first but
    // has order 10, so it comes last.
    render->AddOverlay(overlay("canvas"), 0);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"hud", "canvas", "top"}));
    // One sprite plus one FillRect from each of the three overlays. This is an ASSERT because the
    // next line indexes the list.
    ASSERT_EQ(device.Commands().size(), 4u);
    EXPECT_EQ(device.Commands()[0].SpriteName, "world");
    EXPECT_EQ(device.FramesPresented(), 1);
    EXPECT_EQ(device.LastClearColor(), Color::Hex(0x336699));

    calls.clear();
    render->RemoveOverlay(hud);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"canvas", "top"}));
}

TEST_F(RenderSystemTest, CaptureArrivesAtTheEndOfTheFrame) {
    struct Probe : FrameSystem {
        bool* Delivered = nullptr;
        bool SeenInRender = false;
        void OnRender() override { SeenInRender = *Delivered; }
    };
    bool delivered = false;
    Probe probe;
    probe.Delivered = &delivered;
    world->AddSystem(&probe);  // after the render system: runs once the frame is drawn

    std::unique_ptr<Texture> picture;
    render->RequestCapture([&](std::unique_ptr<Texture> t) {
        delivered = true;
        picture = std::move(t);
    });
    Step();
    // The probe lives on the stack, so it leaves the world before the ASSERTs below, which return
    // from the test when they fail.
    world->RemoveSystem(&probe);
    EXPECT_FALSE(probe.SeenInRender);
    ASSERT_TRUE(delivered);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    EXPECT_TRUE(picture->AsSprite().IsValid());
    EXPECT_EQ(picture->Pixels().GetPixel(10, 10), Pixel::FromColor(Color::Hex(0x336699)));
    // The picture owns its texture; freeing it frees the texture.
    const std::uint32_t id = picture->AsSprite().TextureId;
    EXPECT_TRUE(device.HasTexture(id));
    picture.reset();
    EXPECT_FALSE(device.HasTexture(id));
}

TEST_F(RenderSystemTest, CaptureCanBeAwaited) {
    int width = 0;
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the suspended task.
    auto shoot = [&]() -> Task<void> {
        std::unique_ptr<Texture> t = co_await render->CaptureScreenAsync();
        // -1 marks a null texture, distinct from the initial 0, which would mean the coroutine
        // never resumed.
        width = t != nullptr ? t->Width() : -1;
        done = true;
    };
    shoot().Forget();
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(width, 540);
}

TEST_F(RenderSystemTest, WithoutCameraOnlyOverlaysDrawOnBlack) {
    int overlays = 0;
    render->AddOverlay([&](Renderer2D&) { ++overlays; });
    camera->SetEnabled(false);
    Step();
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(device.LastClearColor(), Color::Black());
    // The overlay ran, yet the count stays 0: overlays are not counted as drawn sprites.
    EXPECT_EQ(render->DrawnLastFrame(), 0);
}

TEST(TextureLifetime, TextureMayOutliveItsDevice) {
    std::unique_ptr<Texture> t;
    {
        RecordingRenderer2D device;
        t = std::make_unique<Texture>(device, Bitmap(2, 2));
    }
    EXPECT_EQ(t->Width(), 2);
    t.reset();  // must not touch the destroyed device
}

// A real frame: sprites drawn by the offscreen SDL backend through the camera, captured at the
// end of the frame, written as PNG and read back.
class HeadlessFrameTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        display = testing::MakeOffscreen();
        ASSERT_NE(display, nullptr);
        render = std::make_unique<RenderSystem>(display->Renderer());
        world->AddSystem(render.get());
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->BackgroundColor = Color::Hex(0x000080);
    }

    void TearDown() override {
        world->Clear();
        // When MakeOffscreen fails, the ASSERT leaves SetUp before render is created, and
        // googletest still calls TearDown, so render can be null here.
        if (render) {
            world->RemoveSystem(render.get());
        }
        render.reset();
        EngineFixture::TearDown();
    }

    Sprite Square(Pixel colour) {
        Sprite s;
        const TextureInfo info = display->Renderer().CreateTexture(Bitmap(100, 100, colour));
        s.TextureId = info.Id;
        s.Width = info.Width;
        s.Height = info.Height;
        return s;
    }

    SpriteRenderer* Place(Pixel colour, Vector3 at, int order) {
        auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>(Square(colour), order);
        r->GetTransform().SetPosition(at);
        return r;
    }

    std::unique_ptr<Display> display;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(HeadlessFrameTest, CapturedFrameShowsTheSpritesAsDrawn) {
    // One world unit is 96 px; (0, 0) is the screen centre (270, 480).
    Place(testing::RED, {0, 0, 0}, 1);
    // Half a unit is 48 px, which puts the centre at x = 318. The probes at x = 240, 300 and 350
    // then hit red alone, the overlap, and green alone.
    Place(testing::GREEN, {0.5f, 0, 0}, 2);  // overlaps the red square's right half, on top
    // A white texture tinted yellow shows yellow. World y points up: -1.5 * 96 + 270 = 126 and 480
    // - 2 * 96 = 288.
    Place(testing::WHITE, {-1.5f, 2, 0}, 0)->SetColor(Color::Hex(0xFFFF00));
    // Overlays use screen pixels with y pointing down. Half white over the background (0, 0, 128)
    // gives about (128, 128, 192).
    render->AddOverlay([](Renderer2D& r) { r.FillRect({0, 900, 540, 60}, Color{1, 1, 1, 0.5f}); });

    std::unique_ptr<Texture> picture;
    render->RequestCapture([&](std::unique_ptr<Texture> t) { picture = std::move(t); });
    Step();
    ASSERT_NE(picture, nullptr);

    const std::string path = testing::TempPath("headless-frame.png");
    ASSERT_TRUE(ImageCodec::SavePng(picture->Pixels(), path));
    const std::optional<Bitmap> png = ImageCodec::Load(path);
    ASSERT_TRUE(png.has_value());
    ASSERT_EQ(png->Width(), 540);
    ASSERT_EQ(png->Height(), 960);
    EXPECT_TRUE(Near(png->GetPixel(240, 480), testing::RED));     // red's uncovered left part
    EXPECT_TRUE(Near(png->GetPixel(300, 480), testing::GREEN));   // green over red
    EXPECT_TRUE(Near(png->GetPixel(350, 480), testing::GREEN));   // green's right part
    EXPECT_TRUE(Near(png->GetPixel(126, 288), testing::YELLOW));  // (-1.5, 2) -> (126, 288)
    EXPECT_TRUE(Near(png->GetPixel(10, 10), Pixel{0, 0, 128, 255}));
    EXPECT_TRUE(
        Near(png->GetPixel(10, 930), Pixel{128, 128, 192, 255}));  // the overlay, half white
    EXPECT_TRUE(Near(png->GetPixel(270, 700), Pixel{0, 0, 128, 255}));

    const std::vector<std::uint8_t> jpg = picture->EncodeToJpg();
    EXPECT_GT(jpg.size(), 1000u);
}

// A frame is compared with the one before: unchanged, nothing is drawn; changed, only the area of
// what changed is redrawn, and what was there before is gone from it. The pixels on screen are
// always those of the whole frame.
TEST_F(HeadlessFrameTest, AFrameRedrawsOnlyWhatChanged) {
    constexpr Pixel NAVY{0, 0, 128, 255};
    SpriteRenderer* red = Place(testing::RED, {0, 0, 0}, 1);        // centred on (270, 480)
    SpriteRenderer* far = Place(testing::GREEN, {-1.5f, 3, 0}, 2);  // centred on (126, 192)
    Color band = Color::White();
    // The band colour is captured by reference, so assigning the variable changes the next frame
    // without any call to the render system.
    render->AddOverlay([&band](Renderer2D& r) { r.FillRect({0, 900, 540, 60}, band); });
    auto screen = [this] { return display->Renderer().ReadPixels().value(); };
    auto redrawn = [this] { return render->LastRedrawn(); };
    auto covers = [](const Rect& r, float x, float y) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };

    Step();
    EXPECT_EQ(redrawn().width, 540.0f);  // the first frame is drawn whole
    Step();
    EXPECT_EQ(redrawn().width, 0.0f);  // nothing changed: nothing drawn
    EXPECT_EQ(render->UnchangedFrames(), 1);

    struct Change {
        const char* Name;
        std::function<void()> Apply;
        std::vector<std::pair<Vector2, Pixel>> Expected;
        Vector2 Untouched;  // a point of the screen the frame must not redraw
    };
    // The changes are applied in turn to one scene and add up: red stays at (366, 480) and the
    // band stays yellow in the later cases.
    const std::vector<Change> changes = {
        {"moved",
         [&] {
             // One unit right is 270 + 96 = 366. The probe at (230, 480) lay inside the old square
             // and must now show the background.
             red->GetTransform().SetPosition({1, 0, 0});
         },
         {{{366, 480}, testing::RED}, {{230, 480}, NAVY}, {{126, 192}, testing::GREEN}},
         {126, 192}},
        {"recoloured",
         [&] { band = Color::Hex(0xFFFF00); },
         {{{20, 930}, testing::YELLOW}, {{366, 480}, testing::RED}},
         {126, 192}},
        {"hidden",
         [&] { far->GetGameObject().SetActive(false); },
         {{{126, 192}, NAVY}, {{366, 480}, testing::RED}, {{20, 930}, testing::YELLOW}},
         {366, 700}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        change.Apply();
        Step();
        const Rect area = redrawn();
        // An empty area covers no point, so without this check the next one would pass even if
        // nothing had been redrawn.
        EXPECT_GT(area.width, 0.0f);
        EXPECT_FALSE(covers(area, change.Untouched.x, change.Untouched.y));
        const Bitmap pixels = screen();
        for (const auto& [at, colour] : change.Expected) {
            EXPECT_TRUE(
                Near(pixels.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour))
                << "at " << at.x << ", " << at.y;
        }
        // With nothing changed since, the frame just drawn must already be the one compared
        // against, so the same change is not redrawn twice.
        Step();
        EXPECT_EQ(redrawn().width, 0.0f);
    }

    // A capture always gets a whole frame.
    std::unique_ptr<Texture> picture;
    render->RequestCapture([&](std::unique_ptr<Texture> t) { picture = std::move(t); });
    // The scene is the same as in the previous step, which drew nothing, so the full width here
    // comes from the capture request alone.
    Step();
    EXPECT_EQ(redrawn().width, 540.0f);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Near(picture->Pixels().GetPixel(366, 480), testing::RED));
}

}  // namespace
}  // namespace eng
