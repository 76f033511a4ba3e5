#pragma once

#include "core/Event.h"
#include "ui/IPointerClickHandler.h"
#include "ui/Selectable.h"

namespace eng::ui {

// A tappable control. Listeners: OnClick.Subscribe appends, OnClick.Unsubscribe removes one,
// OnClick.Clear removes all.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> OnClick;
    // Raised before the listeners of any button's click (the audio module plays its click here).
    static Event<Button&> OnAnyClick;

    // Clicks as a tap would: returns false (and does nothing) while the button is inactive or not
    // interactable.
    bool Press();

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace eng::ui
