#pragma once

#include <functional>

#include "core/Math.h"
#include "tween/Tween.h"

namespace eng {

class Transform;

// Ready-made tweens of transform properties and plain values. Each animates from the value at the
// tween's start to `to`; the end value is reached exactly. Durations are seconds.
namespace tweens {

TweenDef Def(float duration, Ease ease = Ease::OutQuad);

Tween Scale(Transform& target, Vector3 to, const TweenDef& def);
Tween Scale(Transform& target, float uniform, const TweenDef& def);
Tween Move(Transform& target, Vector3 worldTo, const TweenDef& def);
Tween LocalMove(Transform& target, Vector3 localTo, const TweenDef& def);
Tween RotateZ(Transform& target, float degreesTo, const TweenDef& def);
// Moves to worldTo along `jumps` arcs of the given height.
Tween Jump(Transform& target, Vector3 worldTo, float height, int jumps, const TweenDef& def);
// Animates a value by calls to set; targetId (optional) groups it for KillTweensOf.
Tween Value(float from, float to, std::function<void(float)> set, const TweenDef& def,
            const void* targetId = nullptr);
Tween Value(Vector2 from, Vector2 to, std::function<void(Vector2)> set, const TweenDef& def,
            const void* targetId = nullptr);
// Kills tweens of a transform started by the helpers above.
int Kill(Transform& target, bool complete = false);

}  // namespace tweens
}  // namespace eng
