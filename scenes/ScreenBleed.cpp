#include "ScreenBleed.h"

#include "SafeAreaFit.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"

void ScreenBleed::DriveRect(eng::ui::RectValues& v, eng::Vector2 parentSize) {
    // The screen in the parent's own units, measured from its lower-left corner: the fitted
    // parent's lower-left corner lies at anchor − scale × (half its width, its height).
    float scale = 1.0f;
    eng::Vector2 anchor{parentSize.x * 0.5f, parentSize.y};
    const eng::GameObject* parent = GetGameObject().Parent();
    if (const SafeAreaFit* fit =
            parent != nullptr ? parent->GetComponent<SafeAreaFit>() : nullptr) {
        scale = fit->Scale();
        anchor = fit->Anchor();
    }
    const eng::Vector2 corner{anchor.x - scale * parentSize.x * 0.5f,
                              anchor.y - scale * parentSize.y};
    float minX = -corner.x / scale - Margin;
    float minY = -corner.y / scale - Margin;
    float maxX = (parentSize.x - corner.x) / scale + Margin;
    float maxY = (parentSize.y - corner.y) / scale + Margin;
    if (Aspect > 0.0f) {
        const float width = maxX - minX;
        const float height = maxY - minY;
        const float middleX = (minX + maxX) * 0.5f;
        const float middleY = (minY + maxY) * 0.5f;
        const float coverWidth = width / height < Aspect ? height * Aspect : width;
        const float coverHeight = coverWidth / Aspect;
        minX = middleX - coverWidth * 0.5f;
        maxX = middleX + coverWidth * 0.5f;
        minY = middleY - coverHeight * 0.5f;
        maxY = middleY + coverHeight * 0.5f;
    }
    // Stretched anchors: the rectangle is the parent's, moved by the offsets of its corners.
    const eng::Vector2 offsetMin{minX, minY};
    const eng::Vector2 offsetMax{maxX - parentSize.x, maxY - parentSize.y};
    v.AnchorMin = {0.0f, 0.0f};
    v.AnchorMax = {1.0f, 1.0f};
    v.Pivot = {0.5f, 0.5f};
    v.SizeDelta = offsetMax - offsetMin;
    v.AnchoredPosition = offsetMin + v.SizeDelta * 0.5f;
}

void ScreenBleed::OnEnable() {
    if (auto* rect = GetComponent<eng::ui::RectTransform>()) {
        rect->SetDriver(this);
    }
}

void ScreenBleed::OnDisable() {
    if (auto* rect = GetComponent<eng::ui::RectTransform>()) {
        rect->ClearDriver(this);
    }
}
