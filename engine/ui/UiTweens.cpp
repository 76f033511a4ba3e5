/*
 * Builds tweens for interface components out of two callbacks handed to the current TweenManager:
 * one reads the starting value, the other writes the blend of start and target for a given
 * progress. A shared template covers properties with a single value; anchors need a pair and
 * register their callbacks directly. The component's pointer is the key for killing its tweens,
 * and its life token goes along so they end with it.
 */
#include "ui/UiTweens.h"

#include <memory>

#include "core/Component.h"
#include "tween/TweenManager.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace eng::uitweens {
namespace {

// At p = 1 the first term vanishes and the result is b itself, with no rounding left over from b -
// a. For example, 2 to 10 at p = 0.25 gives 1.5 + 2.5 = 4.
float Mix(float a, float b, float p) {
    return a * (1.0f - p) + b * p;
}
Vector2 Mix(Vector2 a, Vector2 b, float p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)};
}

// The target is a component; its life token stops the tween once it is destroyed.
template <class T, class V, class Get, class Set>
Tween StartOn(T& target, V to, const TweenDef& def, Get get, Set set) {
    // Shared by both callbacks: the first fills it and the second reads it, so the first must run
    // before any progress is applied.
    auto from = std::make_shared<V>();
    T* t = &target;
    return TweenManager::Current().Start(
        def, static_cast<const Component*>(t), target.LifeToken(),
        [from, t, get] { *from = get(*t); },
        [from, t, to, set](float p) { set(*t, Mix(*from, to, p)); });
}

}  // namespace

Tween Fade(ui::CanvasGroup& target, float to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](ui::CanvasGroup& g) { return g.Alpha(); },
        [](ui::CanvasGroup& g, float v) { g.SetAlpha(v); });
}

Tween Fade(ui::Graphic& target, float to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](ui::Graphic& g) { return g.Alpha(); },
        [](ui::Graphic& g, float v) { g.SetAlpha(v); });
}

Tween AnchorPos(ui::RectTransform& target, Vector2 to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](ui::RectTransform& r) { return r.AnchoredPosition(); },
        [](ui::RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

Tween SizeDelta(ui::RectTransform& target, Vector2 to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](ui::RectTransform& r) { return r.SizeDelta(); },
        [](ui::RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
}

Tween Anchors(ui::RectTransform& target, Vector2 minTo, Vector2 maxTo, const TweenDef& def) {
    struct Pair {
        Vector2 min;
        Vector2 max;
    };
    auto from = std::make_shared<Pair>();
    ui::RectTransform* t = &target;
    return TweenManager::Current().Start(
        def, static_cast<const Component*>(t), target.LifeToken(),
        [from, t] {
            *from = {t->AnchorMin(), t->AnchorMax()};
        },
        [from, t, minTo, maxTo](float p) {
            t->SetAnchors(Mix(from->min, minTo, p), Mix(from->max, maxTo, p));
        });
}

Tween FillAmount(ui::Image& target, float to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](ui::Image& i) { return i.FillAmount(); },
        [](ui::Image& i, float v) { i.SetFillAmount(v); });
}

// The cast gives the same Component pointer that the tweens were started with, so the lookup key
// matches.
int Kill(Component& target, bool complete) {
    return TweenManager::Current().KillTweensOf(static_cast<const Component*>(&target), complete);
}

}  // namespace eng::uitweens
