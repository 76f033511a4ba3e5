/*
 * Watches the banner height and the screen height each frame and, when either changes, recomputes
 * the safe area and the camera together. Heights are in units of a 1920-high reference screen and
 * are converted to pixels for the safe area. The camera is always computed from the size and
 * position captured at the first use, so repeated changes do not add up.
 */
#include "BannerInset.h"

#include "core/Transform.h"
#include "field/FieldBuilder.h"
#include "render/Camera.h"
#include "services/IAdMediation.h"
#include "services/Services.h"
#include "ui/Canvas.h"
#include "ui/UiScreen.h"

namespace {

constexpr float REFERENCE_HEIGHT = 1920.0f;

}  // namespace

void BannerInset::LateUpdate() {
    const float banner =
        eng::Services::HasAds() ? eng::Services::Ads().BannerReferenceHeight() : 0.0f;
    const float screenHeight = eng::ui::UiScreen::Size().y;
    // _applied starts at -1, which no height of 0 or more equals, so the first frame applies even
    // without a banner.
    if (banner == _applied && screenHeight == _screenHeight) {
        return;
    }
    _screenHeight = screenHeight;
    Apply(banner);
}

void BannerInset::Apply(float referenceHeight) {
    _applied = referenceHeight;
    const eng::Vector2 screen = eng::ui::UiScreen::Size();
    if (referenceHeight <= 0.0f) {
        eng::ui::UiScreen::ClearSafeArea();
    } else {
        // For example, a banner of 176 plus the margin of 16 on a screen 2400 pixels high gives
        // 192 * 2400 / 1920 = 240 pixels.
        const float pixels = (referenceHeight + MARGIN) * screen.y / REFERENCE_HEIGHT;
        eng::ui::UiScreen::SetSafeArea({0.0f, 0.0f, screen.x, screen.y - pixels});
    }
    if (Camera == nullptr) {
        return;
    }
    eng::Transform& t = Camera->GetTransform();
    if (!_captured) {
        _captured = true;
        _baseSize = Camera->OrthographicSize;
        _baseY = t.Position().y;
    }
    // The world keeps its top edge and shrinks into the space above the banner.
    const float kept = referenceHeight > 0.0f
                           ? (REFERENCE_HEIGHT - referenceHeight - MARGIN) / REFERENCE_HEIGHT
                           : 1.0f;
    // The same banner keeps 1728 / 1920 = 0.9 of the height, so a base size of 9 becomes 10.
    const float size = _baseSize / kept;
    Camera->OrthographicSize = size;
    const eng::Vector3 p = t.Position();
    // Lowers the camera by the growth in size, here 1, so that y plus size, the top edge, stays
    // the same.
    t.SetPosition({p.x, _baseY + _baseSize - size, p.z});
    if (Canvas != nullptr) {
        FieldBuilder::MapCanvasToCamera(*Canvas, *Camera);
    }
}

void BannerInset::OnDestroy() {
    // Clears the safe area only if this component last set one for a banner.
    if (_applied > 0.0f) {
        eng::ui::UiScreen::ClearSafeArea();
    }
}
