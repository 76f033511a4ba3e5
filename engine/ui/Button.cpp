/*
 * Turns a pointer click or a direct Press into click events, the shared one first, while the
 * button is interactable.
 */
#include "ui/Button.h"

namespace eng::ui {

Event<Button&> Button::OnAnyClick;

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    if (OnAnyClick.HasSubscribers()) {
        OnAnyClick.Raise(*this);
    }
    if (OnClick.HasSubscribers()) {
        OnClick.Raise();
    }
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace eng::ui
