/*
 * Derives a rectangle's size from an aspect ratio by acting as the driver of the RectTransform on
 * the same object. Enabling registers the fitter there and in g_enabled; each layout then calls
 * DriveRect to rewrite the stored values. Mode and AspectRatio are compared with the values
 * recorded by LaidOut, which has to run after a layout or the same change is reported again.
 */
#include "ui/RatioFitter.h"

#include <vector>

#include <cmath>

#include "ui/RectTransform.h"

namespace eng::ui {

namespace {
std::vector<RatioFitter*> g_enabled;
}

void RatioFitter::OnEnable() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetDriver(this);
    }
    g_enabled.push_back(this);
    _laidOutMode = Mode;
    _laidOutRatio = AspectRatio;
}

void RatioFitter::OnDisable() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->ClearDriver(this);
    }
    // The static methods dereference every pointer in the list, so a disabled fitter must not stay
    // in it.
    std::erase(g_enabled, this);
}

bool RatioFitter::AnyChangedSinceLayout() {
    for (const RatioFitter* fitter : g_enabled) {
        // A ratio that is not a number never equals itself: such a fitter lays out every frame.
        if (fitter->Mode != fitter->_laidOutMode ||
            !(fitter->AspectRatio == fitter->_laidOutRatio)) {
            return true;
        }
    }
    return false;
}

void RatioFitter::LaidOut() {
    for (RatioFitter* fitter : g_enabled) {
        fitter->_laidOutMode = fitter->Mode;
        fitter->_laidOutRatio = fitter->AspectRatio;
    }
}

void RatioFitter::DriveRect(RectValues& v, Vector2 parentSize) {
    float ratio = AspectRatio;
    // Written as a negated comparison so that a ratio that is not a number is caught as well.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        return;  // a zero, negative or broken ratio leaves the rect as it is
    }
    // The share of the size that comes from the anchors. It is subtracted below because SizeDelta
    // is added on top of it: width 300 at ratio 1.5 needs height 200, so an anchored height of 50
    // gives a SizeDelta.y of 150.
    Vector2 anchored{parentSize.x * (v.AnchorMax.x - v.AnchorMin.x),
                     parentSize.y * (v.AnchorMax.y - v.AnchorMin.y)};
    switch (Mode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight: {
            float width = anchored.x + v.SizeDelta.x;
            v.SizeDelta.y = width / ratio - anchored.y;
            return;
        }
        case AspectMode::HeightControlsWidth: {
            float height = anchored.y + v.SizeDelta.y;
            v.SizeDelta.x = height * ratio - anchored.x;
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            v.AnchorMin = {0.0f, 0.0f};
            v.AnchorMax = {1.0f, 1.0f};
            v.AnchoredPosition = {0.0f, 0.0f};
            Vector2 size = parentSize;
            bool parentWider = parentSize.y * ratio < parentSize.x;
            // With a 400×300 parent and ratio 1 the parent is the wider one: fitting narrows x to
            // 300, a SizeDelta of (-100, 0), while enveloping raises y to 400, a SizeDelta of (0,
            // 100).
            if (parentWider == (Mode == AspectMode::FitInParent)) {
                size.x = parentSize.y * ratio;
            } else {
                size.y = parentSize.x / ratio;
            }
            v.SizeDelta = size - parentSize;
            return;
        }
    }
}

}  // namespace eng::ui
