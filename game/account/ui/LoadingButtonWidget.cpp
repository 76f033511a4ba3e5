/*
 * Swaps a button between its normal content and a waiting look. EnableWaitState and
 * DisableWaitState are the two halves of the swap, and the status object's active state is the
 * only record of which one applies.
 */
#include "account/ui/LoadingButtonWidget.h"

#include "core/GameObject.h"
#include "ui/Button.h"

namespace VelmoraID {
namespace {

// Null when the button has no children; both callers check for that.
eng::GameObject* Content(eng::ui::Button& button) {
    auto& object = button.GetGameObject();
    return object.ChildCount() > 0 ? object.Child(0) : nullptr;
}

}  // namespace

LoadingButtonWidget::LoadingButtonWidget(const Def& def)
    : _button(def.Button), _loadingStatus(def.LoadingStatus) {}

eng::Event<>& LoadingButtonWidget::OnClick() {
    auto* button = _button.Get();
    // Callers get a valid event even without a button, so they can subscribe without a null check.
    return button != nullptr ? button->OnClick : _detached;
}

bool LoadingButtonWidget::IsWaiting() const {
    auto* status = _loadingStatus.Get();
    return status != nullptr && status->ActiveSelf();
}

void LoadingButtonWidget::EnableWaitState() {
    if (auto* button = _button.Get()) {
        button->SetInteractable(false);
        // A status object that is itself the first child is not hidden here, since it is about to
        // be shown.
        if (auto* content = Content(*button);
            content != nullptr && content != _loadingStatus.Get()) {
            content->SetActive(false);
        }
    }
    if (auto* status = _loadingStatus.Get()) {
        status->SetActive(true);
    }
}

void LoadingButtonWidget::DisableWaitState() {
    if (auto* button = _button.Get()) {
        // The earlier state is not remembered: a button that was already off before waiting comes
        // back on.
        button->SetInteractable(true);
    }
    if (auto* status = _loadingStatus.Get()) {
        status->SetActive(false);
    }
    if (auto* button = _button.Get()) {
        if (auto* content = Content(*button)) {
            content->SetActive(true);
        }
    }
}

}  // namespace VelmoraID
