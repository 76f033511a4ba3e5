#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "ui/IPointerDownHandler.h"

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

    // The control's own switch.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Whether a touch may use it now: own switch, every canvas group above, active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Color CurrentTint() const;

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
