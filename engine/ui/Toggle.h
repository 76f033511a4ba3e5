#pragma once

#include "core/Event.h"
#include "core/Object.h"
#include "ui/IPointerClickHandler.h"
#include "ui/Selectable.h"

namespace eng::ui {

class Graphic;

// An on/off switch flipped by a tap. The check graphic is enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);
    Graphic* CheckGraphic() const { return _check.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowState();

    bool _isOn = false;
    Ref<Graphic> _check;
};

}  // namespace eng::ui
