/*
 * Checks that a camera maps world points to screen pixels and back, and which camera counts as the
 * main one. Conversion cases set the static screen size first, then build a camera, project the
 * point and take the result back to the world. The selection test changes one camera at a time and
 * asks for the main one after each change.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameObject.h"
#include "render/Camera.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class CameraTest : public testing::EngineFixture {
  protected:
    void TearDown() override {
        // The screen size is shared by all cameras, so a case run at 1920 x 1080 would otherwise
        // leak into later tests.
        Camera::SetScreenSize(540, 960);
        EngineFixture::TearDown();
    }

    Camera& MakeCamera(float size, Vector3 position, int depth = 0) {
        GameObject* object = GameObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->OrthographicSize = size;
        camera->Depth = depth;
        return *camera;
    }
};

struct ConversionCase {
    const char* Name;
    float Size;
    Vector3 Eye;
    int Width;
    int Height;
    Vector3 World;
    Vector2 Screen;  // where World must land
};

class CameraConversion : public CameraTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CameraConversion, MapsAndRoundTrips) {
    const ConversionCase& c = GetParam();
    Camera::SetScreenSize(c.Width, c.Height);
    Camera& camera = MakeCamera(c.Size, c.Eye);
    const Vector2 screen = camera.WorldToScreenPoint(c.World);
    EXPECT_NEAR(screen.x, c.Screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.Screen.y, 1e-3f);
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.World.x, 1e-4f);
    EXPECT_NEAR(back.y, c.World.y, 1e-4f);
    // A screen point carries no depth, so the way back yields the eye's z (-10), not the point's
    // own 0.
    EXPECT_FLOAT_EQ(back.z, c.Eye.z);
}

// MovedEye by hand: the point is 1 unit right of and above the eye, so x = 270 + 96 and y = 480 -
// 96. WideScreen has 1080 / 10 = 108 px per unit, so x = 960 - 108.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversion,
    ::testing::Values(
        // 960 px for 10 units: 96 px per unit.
        ConversionCase{"CentreIsEye", 5, {0, 0, -10}, 540, 960, {0, 0, 0}, {270, 480}},
        ConversionCase{"UpIsScreenUp", 5, {0, 0, -10}, 540, 960, {0, 5, 0}, {270, 0}},
        ConversionCase{"BottomLeftCorner", 5, {0, 0, -10}, 540, 960, {-2.8125f, -5, 0}, {0, 960}},
        ConversionCase{"MovedEye", 5, {3, -2, -10}, 540, 960, {4, -1, 0}, {366, 384}},
        ConversionCase{"SmallerSizeZoomsIn", 2.5f, {0, 0, -10}, 540, 960, {1, 1, 0}, {462, 288}},
        ConversionCase{"WideScreen", 5, {0, 0, -10}, 1920, 1080, {-1, 0, 0}, {852, 540}},
        ConversionCase{"OffScreenPoint", 5, {0, 0, -10}, 540, 960, {10, -20, 0}, {1230, 2400}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        return std::string(info.param.Name);
    });

TEST_F(CameraTest, MainIsTheEnabledCameraOfHighestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& low = MakeCamera(5, {}, 0);
    Camera& high = MakeCamera(5, {}, 3);
    Camera& tie = MakeCamera(5, {}, 3);
    // Two cameras share depth 3; the one created first wins.
    EXPECT_EQ(Camera::Main(), &high);
    high.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &tie);
    tie.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &low);
    GameObject::DestroyImmediate(&low.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace eng
