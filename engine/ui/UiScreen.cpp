/*
 * Keeps the screen size and an optional safe area in one file-wide state that the setters change
 * and the getters read.
 */
#include "ui/UiScreen.h"

#include <algorithm>

namespace eng::ui {
namespace {
struct ScreenState {
    Vector2 size{1080.0f, 1920.0f};
    Rect safeArea{};
    bool hasSafeArea = false;
};
ScreenState g_screen;
}  // namespace

Vector2 UiScreen::Size() {
    return g_screen.size;
}

void UiScreen::SetSize(float width, float height) {
    g_screen.size = {std::max(width, 1.0f), std::max(height, 1.0f)};
}

Rect UiScreen::SafeArea() {
    Vector2 s = g_screen.size;
    if (!g_screen.hasSafeArea) {
        return {0.0f, 0.0f, s.x, s.y};
    }
    const Rect& r = g_screen.safeArea;
    // Clamped on reading, so a later SetSize also counts. On 1080×1920, a stored {-10, 100, 1200,
    // 1800} gives the edges 0, 100, 1080, 1900 and returns {0, 100, 1080, 1800}.
    float x0 = std::clamp(r.x, 0.0f, s.x);
    float y0 = std::clamp(r.y, 0.0f, s.y);
    float x1 = std::clamp(r.x + r.width, x0, s.x);
    float y1 = std::clamp(r.y + r.height, y0, s.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

void UiScreen::SetSafeArea(const Rect& screenRect) {
    g_screen.safeArea = screenRect;
    g_screen.hasSafeArea = true;
}

void UiScreen::ClearSafeArea() {
    g_screen.hasSafeArea = false;
}

void UiScreen::Reset() {
    g_screen = ScreenState{};
}

}  // namespace eng::ui
