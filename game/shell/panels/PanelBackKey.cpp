/*
 * Turns the back key or pad button into a press on a panel's back button. The panels are collected
 * afresh from all roots on each call, so none is remembered after it is gone.
 */
#include "shell/panels/PanelBackKey.h"

#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "input/InputEvents.h"
#include "shell/panels/BasePanel.h"
#include "ui/Button.h"
#include "ui/Navigation.h"

bool PanelBackKey::GoBack() {
    if (!eng::World::HasCurrent()) {
        return false;
    }
    eng::World& world = eng::World::Current();
    std::vector<BasePanel*> panels;
    std::vector<BasePanel*> found;
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        found.clear();
        world.Root(i)->GetComponentsInChildren(found);
        panels.insert(panels.end(), found.begin(), found.end());
    }
    // Walked from the end because what is drawn later lies on top.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        eng::ui::Button* back = (*it)->BackButton;
        if ((*it)->IsActiveAndEnabled() && back != nullptr &&
            eng::ui::Navigation::IsReachable(*back)) {
            // The search ends at the first button within reach, even if its Press returns false.
            return back->Press();
        }
    }
    return false;
}

void PanelBackKey::Update() {
    const eng::InputEvents* input = eng::InputEvents::Current();
    if (input != nullptr &&
        (input->KeyPressed(eng::KeyCode::Back) || input->PadButtonPressed(eng::PadButton::East))) {
        GoBack();
    }
}
