/*
 * Switches a group of controls on or off together and shows or hides the object that holds them.
 * The controls are collected once, on waking or on the first switch, whichever comes first, and
 * that list is reused afterwards.
 */
#include "account/ui/Form.h"

#include "core/GameObject.h"
#include "ui/Selectable.h"

namespace VelmoraID {

void Form::Awake() {
    Gather();
}

void Form::Gather() {
    if (_gathered) {
        return;
    }
    // Set before the search, so later calls return early and no control is listed twice. Controls
    // added below the form afterwards are not picked up.
    _gathered = true;
    std::vector<eng::ui::Selectable*> found;
    GetGameObject().GetComponentsInChildren<eng::ui::Selectable>(found, true);
    for (auto* selectable : found) {
        _elements.emplace_back(selectable);
    }
}

void Form::EnableInteractable() {
    // A form that was never shown has not woken yet; its controls are the built ones.
    Gather();
    for (auto& element : _elements) {
        // A control destroyed since gathering reads as null and is skipped.
        if (auto* selectable = element.Get()) {
            selectable->SetInteractable(true);
        }
    }
}

void Form::DisableInteractable() {
    Gather();
    for (auto& element : _elements) {
        if (auto* selectable = element.Get()) {
            selectable->SetInteractable(false);
        }
    }
}

eng::Task<void> Form::Show() {
    GetGameObject().SetActive(true);
    return eng::CompletedTask();
}

eng::Task<void> Form::Hide() {
    GetGameObject().SetActive(false);
    return eng::CompletedTask();
}

}  // namespace VelmoraID
