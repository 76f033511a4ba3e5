#pragma once

#include <string_view>

#include "SafeAreaFit.h"
#include "UiKit.h"
#include "common/UIState.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"

// A panel on a new full-screen object under the canvas, left inactive: it wakes when first
// opened, after the builder has set its fields. It is laid out for the whole screen and fitted
// into the safe area as a whole, so a banner never hides or crowds its lower part.
template <class T>
T& PanelRoot(std::string_view name, eng::GameObject* canvas, UIState state) {
    eng::ui::RectTransform& rect = UiKit::Node(name, canvas, UiKit::Stretch());
    rect.GetGameObject().SetActive(false);
    rect.GetGameObject().AddComponent<SafeAreaFit>();
    T* panel = rect.GetGameObject().AddComponent<T>();
    panel->State = state;
    panel->Rect = &rect;
    return *panel;
}
