/*
 * While enabled it is the rect's driver, and each DriveRect call overwrites only the two anchors,
 * leaving pivot, position and size delta alone.
 */
#include "ui/SafeArea.h"

#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

namespace eng::ui {

void SafeArea::OnEnable() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetDriver(this);
    }
}

void SafeArea::OnDisable() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->ClearDriver(this);
    }
}

void SafeArea::DriveRect(RectValues& v, Vector2) {
    Vector2 screen = UiScreen::Size();
    Rect safe = UiScreen::SafeArea();  // top-left origin; anchors count from the bottom
    // With a screen height of 1000, safe.y 100 and safe.height 850, the y anchors run from 0.05 to
    // 0.9.
    v.AnchorMin = {safe.x / screen.x, (screen.y - safe.y - safe.height) / screen.y};
    v.AnchorMax = {(safe.x + safe.width) / screen.x, (screen.y - safe.y) / screen.y};
}

}  // namespace eng::ui
