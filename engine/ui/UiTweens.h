#pragma once

#include "core/Math.h"
#include "tween/Tween.h"

namespace eng {
class Component;
}

namespace eng::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace eng::ui

// Tweens of interface properties. Each animates from the value at the tween's start to `to`, ends
// exactly on it, is awaitable, and stops silently when its target component goes away.
namespace eng::uitweens {

Tween Fade(ui::CanvasGroup& target, float to, const TweenDef& def);
Tween Fade(ui::Graphic& target, float to, const TweenDef& def);
Tween AnchorPos(ui::RectTransform& target, Vector2 to, const TweenDef& def);
Tween SizeDelta(ui::RectTransform& target, Vector2 to, const TweenDef& def);
Tween Anchors(ui::RectTransform& target, Vector2 minTo, Vector2 maxTo, const TweenDef& def);
Tween FillAmount(ui::Image& target, float to, const TweenDef& def);
// Kills every tween above started on the component.
int Kill(Component& target, bool complete = false);

}  // namespace eng::uitweens
