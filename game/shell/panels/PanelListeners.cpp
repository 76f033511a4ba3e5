/*
 * Every subscription made here is paired with a stored closure that undoes exactly that one, and
 * DisconnectAll runs the closures. The closure keeps a reference that turns null when the control
 * is destroyed, so panel and controls may go in either order.
 */
#include "shell/panels/PanelListeners.h"

#include <utility>

#include "core/Object.h"
#include "ui/Button.h"
#include "ui/Slider.h"

void PanelListeners::Connect(eng::ui::Button* button, std::function<void()> handler) {
    if (button == nullptr) {
        return;
    }
    auto id = button->OnClick.Subscribe(std::move(handler));
    eng::Ref<eng::ui::Button> ref(button);
    _disconnect.push_back([ref, id] {
        if (eng::ui::Button* alive = ref.Get()) {
            alive->OnClick.Unsubscribe(id);
        }
    });
}

void PanelListeners::Connect(eng::ui::Slider* slider, std::function<void(float)> handler) {
    if (slider == nullptr) {
        return;
    }
    auto id = slider->OnValueChanged.Subscribe(std::move(handler));
    eng::Ref<eng::ui::Slider> ref(slider);
    _disconnect.push_back([ref, id] {
        if (eng::ui::Slider* alive = ref.Get()) {
            alive->OnValueChanged.Unsubscribe(id);
        }
    });
}

void PanelListeners::DisconnectAll() {
    std::vector<std::function<void()>> pending;
    // Emptied before the closures run, so a repeated call, such as the destructor's after a close,
    // finds nothing to do.
    pending.swap(_disconnect);
    for (const auto& disconnect : pending) {
        disconnect();
    }
}
