#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "ui/IPointerDownHandler.h"
#include "ui/Navigation.h"

namespace eng::ui {

class Graphic;

// Base of the controls (button, toggle, slider, input field): the interactable switch and the
// press feedback. The target graphic (by default the Graphic on the same object) is tinted by the
// control's state at draw time; while pressed the object is also scaled by PressedScale.
class Selectable : public Component, public IPointerDownHandler {
  public:
    bool UseColorTint = true;
    Color NormalColor = Color::White();
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float PressedScale = 1.0f;  // 1: no scale feedback
    // Whether the arrow keys may walk onto it (a full-screen tap area is no place to stop).
    bool Navigable = true;

    // The control's own switch.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Whether a touch may use it now: own switch, every canvas group above, active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Color CurrentTint() const;

    // An arrow key while the control is in focus: true when the control took it (a slider moves
    // sideways), false to let the focus walk on.
    virtual bool TakeNavigation(NavDirection direction) { return false; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetPressed(bool pressed);
    void AttachTint();
    void DetachTint();

    bool _interactable = true;
    bool _pressed = false;
    Ref<Graphic> _target;
};

}  // namespace eng::ui
