/*
 * Keeps the pressed flag and the scale feedback in step, and acts as the target graphic's tint
 * source while enabled. A press starts only if IsInteractable allows it, while release, disabling
 * and switching the control off end it unconditionally, so it cannot stay stuck.
 */
#include "ui/Selectable.h"

#include "core/GameObject.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/UiLayout.h"

namespace eng::ui {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        SetPressed(false);
    }
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() &&
           UiLayout::GroupsOf(GetGameObject()).Interactable;
}

Color Selectable::CurrentTint() const {
    if (!UseColorTint) {
        return Color::White();
    }
    if (!IsInteractable()) {
        return DisabledColor;
    }
    return _pressed ? PressedColor : NormalColor;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Must come before _target changes, because DetachTint works on the stored graphic.
    DetachTint();
    _target = graphic;
    if (IsActiveAndEnabled()) {
        AttachTint();
    }
}

void Selectable::AttachTint() {
    if (Graphic* g = _target.Get()) {
        g->SetTintSource(this);
    }
}

void Selectable::DetachTint() {
    // Removes only its own registration, so another source that has since taken over the graphic
    // stays.
    if (Graphic* g = _target.Get(); g != nullptr && g->TintSource() == this) {
        g->SetTintSource(nullptr);
    }
}

void Selectable::SetPressed(bool pressed) {
    if (_pressed == pressed) {
        return;
    }
    _pressed = pressed;
    // With a PressedScale of 1 the rect's feedback scale is left untouched.
    if (PressedScale != 1.0f) {
        if (auto* rect = GetComponent<RectTransform>()) {
            rect->SetFeedbackScale(pressed ? PressedScale : 1.0f);
        }
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) {
        SetPressed(true);
    }
}

void Selectable::OnPointerUp(const PointerEventData&) {
    SetPressed(false);
}

void Selectable::OnEnable() {
    if (!_target) {
        _target = GetComponent<Graphic>();
    }
    AttachTint();
}

void Selectable::OnDisable() {
    SetPressed(false);
    DetachTint();
}

}  // namespace eng::ui
