#pragma once

#include <string_view>

#include "UiKit.h"
#include "common/UIState.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"

// A panel on a new full-screen object under the canvas, left inactive: it wakes when first
// opened, after the builder has set its fields.
template <class T>
T& PanelRoot(std::string_view name, eng::GameObject* canvas, UIState state) {
    eng::ui::RectTransform& rect = UiKit::Node(name, canvas, UiKit::Stretch());
    rect.GetGameObject().SetActive(false);
    T* panel = rect.GetGameObject().AddComponent<T>();
    panel->State = state;
    panel->Rect = &rect;
    return *panel;
}
