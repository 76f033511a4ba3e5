#pragma once

#include "core/Math.h"

namespace eng::ui {

// The window as the interface sees it: its size in pixels and the safe area (the part not covered
// by notches or rounded corners). Both in screen pixels, origin top-left, y down. The platform glue
// sets them; Canvas::Draw also follows the size of the renderer it draws to. Until set: 1080×1920
// and a safe area equal to the whole screen.
class UiScreen {
  public:
    static Vector2 Size();
    // Sizes below one pixel are kept at one (a minimized window still has a usable canvas).
    static void SetSize(float width, float height);
    static Rect SafeArea();
    // Clamped to the screen; cleared (back to the whole screen) by ClearSafeArea.
    static void SetSafeArea(const Rect& screenRect);
    static void ClearSafeArea();
    static void Reset();
};

}  // namespace eng::ui
