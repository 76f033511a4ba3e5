#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// An orthographic 2D camera looking down the z axis from its object's position (rotation is not
// used). Screen coordinates are pixels with the origin at the top-left and y down, the space of
// Renderer2D and of touches.
class Camera : public Component {
  public:
    // Half the visible world height, in world units.
    float OrthographicSize = 5.0f;
    Color BackgroundColor = Color::Hex(0x1B2A3A);
    // Among enabled cameras the highest depth is the main one (the first enabled on a tie).
    int Depth = 0;

    ~Camera() override;

    // The camera the world is drawn with; null when no camera is active and enabled.
    static Camera* Main();

    // The screen the cameras map to; the render system keeps it up to date each frame.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // Visible world width and height.
    Vector2 ViewSize() const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // The world point under a screen point, at the camera's depth (z of the camera's position).
    Vector3 ScreenToWorldPoint(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
