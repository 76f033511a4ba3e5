/*
 * While enabled, the component drives its own rectangle: DriveRect reads the screen and safe area,
 * stores the scale and anchor that ScreenBleed later reads to undo the fit, and writes both the
 * rectangle and the local scale.
 */
#include "SafeAreaFit.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

float SafeAreaFit::ScaleFor(eng::Vector2 screen, const eng::Rect& safe) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || safe.width <= 0.0f || safe.height <= 0.0f) {
        return 1.0f;
    }
    // The tighter axis decides: a 1000 x 1800 safe area on a 1000 x 2000 screen gives 1 and 0.9,
    // so 0.9. The floor keeps the result above zero, as ScreenBleed divides by it.
    return std::clamp(std::min(safe.width / screen.x, safe.height / screen.y), 0.05f, 1.0f);
}

void SafeAreaFit::DriveRect(eng::ui::RectValues& v, eng::Vector2 parentSize) {
    const eng::Vector2 screen = eng::ui::UiScreen::Size();
    const eng::Rect safe = eng::ui::UiScreen::SafeArea();  // pixels, top-left origin, y down
    const float unitsX = screen.x > 0.0f ? parentSize.x / screen.x : 1.0f;
    const float unitsY = screen.y > 0.0f ? parentSize.y / screen.y : 1.0f;
    _scale = ScaleFor(screen, safe);
    _anchor = {(safe.x + safe.width * 0.5f) * unitsX, parentSize.y - safe.y * unitsY};
    v.AnchorMin = {0.0f, 0.0f};
    v.AnchorMax = {1.0f, 1.0f};
    v.Pivot = {0.5f, 1.0f};
    v.SizeDelta = {0.0f, 0.0f};
    v.AnchoredPosition = {_anchor.x - parentSize.x * 0.5f, _anchor.y - parentSize.y};
    GetTransform().SetLocalScale({_scale, _scale, 1.0f});
}

void SafeAreaFit::OnEnable() {
    if (auto* rect = GetComponent<eng::ui::RectTransform>()) {
        rect->SetDriver(this);
    }
}

void SafeAreaFit::OnDisable() {
    if (auto* rect = GetComponent<eng::ui::RectTransform>()) {
        rect->ClearDriver(this);
    }
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    _scale = 1.0f;
}
