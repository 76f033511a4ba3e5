/*
 * Converts between world units and screen pixels, and picks the main camera from a list that
 * OnEnable and OnDisable keep. The screen size is shared by the cameras, so SetScreenSize changes
 * the conversions of all of them at once.
 */
#include "render/Camera.h"

#include <algorithm>
#include <vector>

#include "core/Transform.h"

namespace eng {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

int g_screenWidth = 540;
int g_screenHeight = 960;

}  // namespace

Camera::~Camera() {
    // Without this, a camera destroyed while still enabled would leave a dangling pointer for
    // Main.
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    // Enabling again moves a camera to the end, where it loses ties.
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        if (best == nullptr || c->Depth > best->Depth) {
            best = c;
        }
    }
    return best;
}

void Camera::SetScreenSize(int width, int height) {
    g_screenWidth = std::max(width, 1);
    g_screenHeight = std::max(height, 1);
}

int Camera::ScreenWidth() {
    return g_screenWidth;
}

int Camera::ScreenHeight() {
    return g_screenHeight;
}

float Camera::PixelsPerUnit() const {
    const float size = OrthographicSize > 1e-6f ? OrthographicSize : 1e-6f;
    // A height of 960 and a size of 5 give 96 pixels per unit.
    return static_cast<float>(g_screenHeight) / (2.0f * size);
}

Vector2 Camera::ViewSize() const {
    const float ppu = PixelsPerUnit();
    return {static_cast<float>(g_screenWidth) / ppu, static_cast<float>(g_screenHeight) / ppu};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    // World y goes up and screen y down, hence the subtraction.
    return {(world.x - eye.x) * ppu + static_cast<float>(g_screenWidth) * 0.5f,
            static_cast<float>(g_screenHeight) * 0.5f - (world.y - eye.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - static_cast<float>(g_screenWidth) * 0.5f) / ppu,
            eye.y + (static_cast<float>(g_screenHeight) * 0.5f - screen.y) / ppu, eye.z};
}

}  // namespace eng
