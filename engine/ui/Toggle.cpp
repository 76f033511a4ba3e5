/*
 * Stores the state and mirrors it in the check graphic's enabled flag; a click goes through
 * SetIsOn, which shows the state before raising the event.
 */
#include "ui/Toggle.h"

#include "ui/Graphic.h"

namespace eng::ui {

void Toggle::SetIsOn(bool isOn) {
    // Stops a subscriber that sets the same state again from looping.
    if (_isOn == isOn) {
        return;
    }
    SetIsOnWithoutNotify(isOn);
    if (OnValueChanged.HasSubscribers()) {
        OnValueChanged.Raise(isOn);
    }
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    ShowState();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _check = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = _check.Get()) {
        g->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

}  // namespace eng::ui
