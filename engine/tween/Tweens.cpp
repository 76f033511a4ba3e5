/*
 * Builds tweens for transforms and plain values out of a pair of closures for the current
 * TweenManager. For a transform, one closure reads the start value when the tween begins and the
 * other writes the mixed value each step. The transform's address serves as the target id and its
 * owner's life token guards the raw pointer. A TweenManager must exist before a helper is called.
 */
#include "tween/Tweens.h"

#include <memory>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "tween/TweenManager.h"

namespace eng::tweens {
namespace {

// Interpolation that lands exactly on `to` at p == 1.
float Mix(float from, float to, float p) {
    // The form from + (to - from) * p could miss the end by rounding. Progress above 1
    // extrapolates: from 0 to 10, p = 1.1 gives 11.
    return from * (1.0f - p) + to * p;
}
Vector3 Mix(Vector3 a, Vector3 b, float p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}

template <class V, class Get, class Set>
Tween StartOn(Transform& target, V to, const TweenDef& def, Get get, Set set) {
    // Shared between the two closures, as the first fills it in and the second reads it later.
    auto from = std::make_shared<V>();
    Transform* t = &target;
    // The closures hold a bare pointer; the manager checks the life token before it calls them.
    return TweenManager::Current().Start(
        def, t, target.Owner().LifeToken(), [from, t, get] { *from = get(*t); },
        [from, t, to, set](float p) { set(*t, Mix(*from, to, p)); });
}

}  // namespace

TweenDef Def(float duration, Ease ease) {
    TweenDef def;
    def.Duration = duration;
    def.Easing = ease;
    return def;
}

Tween Scale(Transform& target, Vector3 to, const TweenDef& def) {
    return StartOn(
        target, to, def, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Tween Scale(Transform& target, float uniform, const TweenDef& def) {
    return Scale(target, Vector3{uniform, uniform, uniform}, def);
}

Tween Move(Transform& target, Vector3 worldTo, const TweenDef& def) {
    return StartOn(
        target, worldTo, def, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween LocalMove(Transform& target, Vector3 localTo, const TweenDef& def) {
    return StartOn(
        target, localTo, def, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tween RotateZ(Transform& target, float degreesTo, const TweenDef& def) {
    // Degrees are mixed as plain numbers, without taking the shorter way: from 350 to 10 turns
    // back through 180.
    return StartOn(
        target, degreesTo, def, [](Transform& t) { return t.LocalRotationZ(); },
        [](Transform& t, float v) { t.SetLocalRotationZ(v); });
}

Tween Jump(Transform& target, Vector3 worldTo, float height, int jumps, const TweenDef& def) {
    auto from = std::make_shared<Vector3>();
    Transform* t = &target;
    // Counts below 1 become a single arc.
    int n = jumps < 1 ? 1 : jumps;
    return TweenManager::Current().Start(
        def, t, target.Owner().LifeToken(), [from, t] { *from = t->Position(); },
        [from, t, worldTo, height, n](float p) {
            Vector3 base = Mix(*from, worldTo, p);
            // The whole part of phase is the arc number and the fraction the place within it. With
            // n = 2, p = 0.25 gives local 0.5 and the full height, since 4 * 0.5 * 0.5 = 1; p =
            // 0.5 touches the base line.
            float phase = p * static_cast<float>(n);
            float local = phase - static_cast<float>(static_cast<int>(phase));
            // An overshooting easing passes 1, where the fraction would begin an extra arc.
            if (p >= 1.0f) {
                local = 0.0f;
            }
            base.y += height * 4.0f * local * (1.0f - local);
            t->SetPosition(base);
        });
}

Tween Value(float from, float to, std::function<void(float)> set, const TweenDef& def,
            const void* targetId) {
    // There is no life token here, so whatever the setter refers to must outlive the tween or the
    // caller must kill it first.
    return TweenManager::Current().Start(
        def, targetId, {}, nullptr,
        [from, to, set = std::move(set)](float p) { set(Mix(from, to, p)); });
}

Tween Value(Vector2 from, Vector2 to, std::function<void(Vector2)> set, const TweenDef& def,
            const void* targetId) {
    return TweenManager::Current().Start(def, targetId, {}, nullptr,
                                         [from, to, set = std::move(set)](float p) {
                                             set({Mix(from.x, to.x, p), Mix(from.y, to.y, p)});
                                         });
}

int Kill(Transform& target, bool complete) {
    // Matches by address, the id that the transform helpers pass to Start.
    return TweenManager::Current().KillTweensOf(&target, complete);
}

}  // namespace eng::tweens
