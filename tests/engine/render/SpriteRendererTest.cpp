/*
 * Runs sprites through a real RenderSystem against a recording device and checks the draw commands
 * that come out. A test creates objects, lets Step run a frame, then reads the commands back,
 * either as a list of names for draw order or as one command for geometry. The world, the device
 * and the camera made in SetUp are shared by the whole fixture, so a test only adds its own
 * sprites. Changes to a renderer or transform are looked at after the next Step. The placement
 * cases are a table in which the object's position, scale, rotation, pivot and flip lead to one
 * expected rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// 540x960 screen, orthographic size 5: 96 screen pixels per world unit; 100x100 sprites at
// 100 pixels per unit are one world unit, 96 px on screen.
class SpriteRendererTest : public testing::EngineFixture {
  protected:
    // The base fixture goes first because world is used right after it. The system is registered
    // before the camera and any sprite exist, and world gets a raw pointer, so render has to stay
    // alive until RemoveSystem.
    void SetUp() override {
        EngineFixture::SetUp();
        render = std::make_unique<RenderSystem>(device);
        world->AddSystem(render.get());
        GameObject::Create("Camera")->AddComponent<Camera>();
    }

    void TearDown() override {
        // The order is the reverse of SetUp: objects go while their system is still registered,
        // then the system is taken out of world, and only then deleted. Resetting render earlier
        // would leave world with a dangling pointer.
        world->Clear();
        world->RemoveSystem(render.get());
        render.reset();
        EngineFixture::TearDown();
    }

    // The texture and the sprite get the same size in pixels. Everything else, the pivot included,
    // keeps the default of Sprite.
    Sprite MakeSprite(const std::string& name, int w = 100, int h = 100) {
        Sprite s;
        s.Name = name;
        s.TextureId = device.CreateTexture(Bitmap(w, h)).Id;
        s.Width = w;
        s.Height = h;
        return s;
    }

    // The object and its sprite share one name, which is how DrawnNames can tell the renderers
    // apart.
    SpriteRenderer* Add(const std::string& name, int order, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        return object->AddComponent<SpriteRenderer>(MakeSprite(name), order);
    }

    // Names come in the order the commands were recorded, so a later name is drawn over an earlier
    // one.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (const DrawCommand& c : device.Commands()) {
            names.push_back(c.SpriteName);
        }
        return names;
    }

    // Declared before render, which is built on it, so the device is also destroyed after it.
    RecordingRenderer2D device;
    std::unique_ptr<RenderSystem> render;
};

// Each name carries its sorting order, so the expected lists can be checked by eye: -1, 0, 5, 5,
// 5, 20. The three renderers of order 5 are created with others between them and still come out as
// a5, c5, f5.
TEST_F(SpriteRendererTest, HigherOrdersDrawOnTopAndEqualOrdersKeepCreationOrder) {
    Add("a5", 5);
    Add("b-1", -1);
    SpriteRenderer* c = Add("c5", 5);
    Add("d0", 0);
    Add("e20", 20);
    Add("f5", 5);
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b-1", "d0", "a5", "c5", "f5", "e20"}));

    // Re-enabling does not move a renderer behind later ones of its order.
    c->SetEnabled(false);
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b-1", "d0", "a5", "f5", "e20"}));
    c->SetEnabled(true);
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b-1", "d0", "a5", "c5", "f5", "e20"}));
    // 21 is above the 20 of e20, so c5 leaves its group and becomes the last one drawn.
    c->SetSortingOrder(21);
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b-1", "d0", "a5", "f5", "e20", "c5"}));
}

// Four reasons to draw nothing meet in one frame: an inactive parent, a fully clear colour, a
// default-built sprite and a destroyed object. Only "kept" has none of them. Once the parent is
// active again, "child" comes before "kept", because both have order 0 and it was created first.
TEST_F(SpriteRendererTest, InactiveInvisibleAndDestroyedRenderersDrawNothing) {
    GameObject* parent = GameObject::Create("Parent");
    Add("child", 0, parent);
    SpriteRenderer* clear = Add("clear", 0);
    clear->SetColor(Color::Clear());
    SpriteRenderer* invalid = Add("invalid", 0);
    invalid->SetSprite(Sprite{});
    SpriteRenderer* doomed = Add("doomed", 0);
    Add("kept", 0);
    parent->SetActive(false);
    // The object is gone at once, before the frame runs, so doomed must not be used after this
    // line.
    GameObject::DestroyImmediate(&doomed->GetGameObject());
    Step();
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"kept"});
    parent->SetActive(true);
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"child", "kept"}));
}

// The camera from SetUp is looked up by its name, so the two strings must match. Without it the
// frame has no draw commands, yet the device still reports black as its last clear colour.
TEST_F(SpriteRendererTest, NothingDrawsWithoutCamera) {
    Add("a", 0);
    GameObject::DestroyImmediate(world->Find("Camera"));
    Step();
    EXPECT_TRUE(device.Commands().empty());
    EXPECT_EQ(device.LastClearColor(), Color::Black());
}

// One row of the placement table: the inputs go into the sprite and its transform, and the
// Expected fields are compared with the single recorded command.
struct PlacementCase {
    const char* Name;
    Vector3 Position;
    Vector3 Scale;
    float Rotation;
    Vector2 Pivot;  // of the sprite, y up
    bool FlipX;
    // x is the edge where the width starts, so x + width * ExpectedPivot.x gives the screen x of
    // the object, for negative widths too. Mirrored with pivot 0.25 at the screen centre: 294 - 96
    // * 0.25 = 270.
    Rect Expected;  // y down; a negative width mirrors
    Vector2 ExpectedPivot;
};

// Takes its set-up and helpers from SpriteRendererTest and adds only the parameter, so every row
// runs with its own world, device and camera.
class SpritePlacement : public SpriteRendererTest,
                        public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, MapsTransformToScreenRectangle) {
    const PlacementCase& c = GetParam();
    SpriteRenderer* r = Add("s", 0);
    // This is a copy, so the new pivot takes effect only through SetSprite below.
    Sprite s = r->GetSprite();
    s.Pivot = c.Pivot;
    r->SetSprite(s);
    r->FlipX = c.FlipX;
    Transform& t = r->GetTransform();
    t.SetPosition(c.Position);
    t.SetLocalScale(c.Scale);
    t.SetLocalRotationZ(c.Rotation);
    Step();
    // An assertion that ends the test, since the next line indexes the first command.
    ASSERT_EQ(device.Commands().size(), 1u);
    const DrawCommand& d = device.Commands()[0];
    EXPECT_NEAR(d.Dst.x, c.Expected.x, 1e-3f);
    EXPECT_NEAR(d.Dst.y, c.Expected.y, 1e-3f);
    EXPECT_NEAR(d.Dst.width, c.Expected.width, 1e-3f);
    EXPECT_NEAR(d.Dst.height, c.Expected.height, 1e-3f);
    // The angle travels beside the rectangle: in the 30 degree row Dst is the same as in the
    // unrotated one.
    EXPECT_FLOAT_EQ(d.RotationDegrees, c.Rotation);
    EXPECT_FLOAT_EQ(d.Pivot.x, c.ExpectedPivot.x);
    EXPECT_FLOAT_EQ(d.Pivot.y, c.ExpectedPivot.y);
}

// The screen centre is (270, 480). "Moved" goes to 270 + 96 = 366 and 480 - 2 * 96 = 288, because
// world y points up, and half a sprite less gives 318 and 240. "Scaled" is 192 by 48, so it starts
// at 270 - 96 = 174 and 480 - 24 = 456. "BottomPivot" stands on the centre line, 480 - 96 = 384,
// and its pivot y turns from 0 into 1 because the screen's y points down.
INSTANTIATE_TEST_SUITE_P(Cases, SpritePlacement,
                         ::testing::Values(PlacementCase{"Centre",
                                                         {0, 0, 0},
                                                         {1, 1, 1},
                                                         0,
                                                         {0.5f, 0.5f},
                                                         false,
                                                         {222, 432, 96, 96},
                                                         {0.5f, 0.5f}},
                                           PlacementCase{"Moved",
                                                         {1, 2, 0},
                                                         {1, 1, 1},
                                                         0,
                                                         {0.5f, 0.5f},
                                                         false,
                                                         {318, 240, 96, 96},
                                                         {0.5f, 0.5f}},
                                           PlacementCase{"Scaled",
                                                         {0, 0, 0},
                                                         {2, 0.5f, 1},
                                                         0,
                                                         {0.5f, 0.5f},
                                                         false,
                                                         {174, 456, 192, 48},
                                                         {0.5f, 0.5f}},
                                           PlacementCase{"BottomPivot",
                                                         {0, 0, 0},
                                                         {1, 1, 1},
                                                         0,
                                                         {0.5f, 0},
                                                         false,
                                                         {222, 384, 96, 96},
                                                         {0.5f, 1}},
                                           PlacementCase{"Rotated",
                                                         {0, 0, 0},
                                                         {1, 1, 1},
                                                         30,
                                                         {0.5f, 0.5f},
                                                         false,
                                                         {222, 432, 96, 96},
                                                         {0.5f, 0.5f}},
                                           PlacementCase{"NegativeScaleMirrors",
                                                         {0, 0, 0},
                                                         {-1, 1, 1},
                                                         0,
                                                         {0.25f, 0.5f},
                                                         false,
                                                         {294, 432, -96, 96},
                                                         {0.25f, 0.5f}},
                                           PlacementCase{"FlipMirrors",
                                                         {0, 0, 0},
                                                         {1, 1, 1},
                                                         0,
                                                         {0.5f, 0.5f},
                                                         true,
                                                         {318, 432, -96, 96},
                                                         {0.5f, 0.5f}}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(info.param.Name);
                         });

// The parent's scale has to act twice, on the child's local offset and on its size. The check uses
// the middle of the rectangle, which is where the child's position lands.
TEST_F(SpriteRendererTest, ChildFollowsParentTransform) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetLocalScale(2.0f);
    SpriteRenderer* child = Add("child", 0, parent);
    child->GetTransform().SetLocalPosition({0.5f, 0, 0});
    Step();
    ASSERT_EQ(device.Commands().size(), 1u);
    const Rect& d = device.Commands()[0].Dst;
    // World x = 1 + 0.5 * 2 = 2 -> 270 + 192; two units wide.
    EXPECT_NEAR(d.x + d.width * 0.5f, 462, 1e-3f);
    EXPECT_NEAR(d.width, 192, 1e-3f);
}

}  // namespace
}  // namespace eng
