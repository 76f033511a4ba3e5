#pragma once

namespace eng::ui {

// What the canvas groups above an object (itself included) allow.
struct GroupState {
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

}  // namespace eng::ui
