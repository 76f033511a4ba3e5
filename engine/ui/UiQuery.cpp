/*
 * Lists the buttons and labels of the active canvases as plain copies, and presses a button found
 * by its path. Both lists are built afresh on each call and leave out components that are not
 * active and enabled. A press goes through lookup, state checks and a hit test at the button's
 * centre before the button itself is asked, and the first step that fails decides the result.
 */
#include "ui/UiQuery.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace eng::ui {

std::vector<UiQuery::ButtonInfo> UiQuery::ActiveButtons() {
    std::vector<ButtonInfo> out;
    std::vector<Button*> buttons;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // The vector serves all canvases in turn; emptying it keeps buttons of the previous canvas
        // out of this one's pass.
        buttons.clear();
        canvas->GetGameObject().GetComponentsInChildren<Button>(buttons);
        for (Button* button : buttons) {
            if (!button->IsActiveAndEnabled()) {
                continue;
            }
            GameObject& object = button->GetGameObject();
            ButtonInfo info;
            info.Path = object.Path();
            if (Text* label = object.GetComponentInChildren<Text>()) {
                info.Label = label->GetText();
            }
            // Buttons that cannot be used are still listed, with this flag false.
            info.Interactable = button->IsInteractable();
            RectLayout layout = UiLayout::Compute(object);
            info.Center = canvas->CanvasToReference(layout.CanvasBounds().Center());
            out.push_back(std::move(info));
        }
    }
    return out;
}

std::vector<UiQuery::LabelInfo> UiQuery::ActiveLabels() {
    std::vector<LabelInfo> out;
    std::vector<Text*> labels;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        labels.clear();
        canvas->GetGameObject().GetComponentsInChildren<Text>(labels);
        for (Text* label : labels) {
            if (!label->IsActiveAndEnabled() || label->GetText().empty()) {
                continue;
            }
            // A label at 0.5 in a group at 0.5 reports 0.25; one faded to 0 is still listed.
            float alpha = label->Alpha() * UiLayout::GroupsOf(label->GetGameObject()).Alpha;
            out.push_back({label->GetGameObject().Path(), label->GetText(), alpha});
        }
    }
    return out;
}

Button* UiQuery::FindButton(std::string_view path) {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    GameObject* object = World::Current().Find(path);
    // An object without a Button gives null just like a missing object, so PressButton reports
    // NotFound for both.
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

UiQuery::PressResult UiQuery::PressButton(std::string_view path, std::string* coveredBy) {
    Button* button = FindButton(path);
    if (button == nullptr) {
        return PressResult::NotFound;
    }
    // Must come before the next check: IsInteractable also demands an active and enabled control,
    // so an inactive button would be reported as NotInteractable.
    if (!button->IsActiveAndEnabled()) {
        return PressResult::Inactive;
    }
    if (!button->IsInteractable()) {
        return PressResult::NotInteractable;
    }
    // Without an event system, or for a button outside every canvas, there is nothing to test
    // against and the press goes ahead.
    if (EventSystem::HasCurrent()) {
        GameObject& object = button->GetGameObject();
        const RectLayout layout = UiLayout::Compute(object);
        if (layout.Owner != nullptr) {
            // The hit test takes screen pixels, unlike the reference pixels that ActiveButtons
            // reports.
            const Vector2 centre = layout.Owner->CanvasToScreen(layout.CanvasBounds().Center());
            Graphic* hit = nullptr;
            // Compares the object that would take the press, not the graphic hit, which may be a
            // different object. The graphic only serves to name what is in the way.
            if (EventSystem::Current().PressTargetAt(centre, &hit) != &object) {
                if (coveredBy != nullptr) {
                    *coveredBy = hit != nullptr ? hit->GetGameObject().Path() : std::string();
                }
                return PressResult::Covered;
            }
        }
    }
    // The button can still refuse; that counts as NotInteractable.
    return button->Press() ? PressResult::Pressed : PressResult::NotInteractable;
}

const char* UiQuery::PressResultName(PressResult result) {
    switch (result) {
        case PressResult::Pressed:
            return "Pressed";
        case PressResult::NotFound:
            return "NotFound";
        case PressResult::Inactive:
            return "Inactive";
        case PressResult::NotInteractable:
            return "NotInteractable";
        case PressResult::Covered:
            return "Covered";
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "NotFound";
}

}  // namespace eng::ui
