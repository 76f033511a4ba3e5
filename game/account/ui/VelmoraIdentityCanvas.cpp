/*
 * Shows and hides two overlays, held through references that can turn up empty. Each method
 * therefore looks its target up again, and when it is gone does nothing or answers false. Awake
 * ties the notice's OK button to HideTechnicalWork, and ShowLoadingProcessAsync puts a task
 * between the two manual loading methods.
 */
#include "account/ui/VelmoraIdentityCanvas.h"

#include "account/ui/TechnicalWorkWindow.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

VelmoraIdentityCanvas::VelmoraIdentityCanvas(const Def& def)
    : _loadingScreen(def.LoadingScreen), _technicalWorkScreen(def.TechnicalWorkScreen) {}

void VelmoraIdentityCanvas::Awake() {
    if (auto* window = _technicalWorkScreen.Get()) {
        if (auto* ok = window->OkButton()) {
            // The handler holds a Ref instead of a bare this, so a click that comes after the
            // canvas is gone finds null and does nothing.
            ok->OnClick.Subscribe([canvas = eng::Ref<VelmoraIdentityCanvas>(this)] {
                if (auto* alive = canvas.Get()) {
                    alive->HideTechnicalWork();
                }
            });
        }
    }
}

void VelmoraIdentityCanvas::ShowLoadingProcessManual() {
    if (auto* screen = _loadingScreen.Get()) {
        screen->SetAsLastSibling();
        screen->SetActive(true);
    }
}

void VelmoraIdentityCanvas::HideLoadingProcessManual() {
    if (auto* screen = _loadingScreen.Get()) {
        screen->SetActive(false);
    }
}

bool VelmoraIdentityCanvas::IsLoadingShown() const {
    auto* screen = _loadingScreen.Get();
    return screen != nullptr && screen->ActiveSelf();
}

eng::Task<void> VelmoraIdentityCanvas::ShowLoadingProcessAsync(eng::Task<void> task) {
    // Taken before the wait: the canvas may be destroyed while the task runs, so after the
    // co_await only this Ref may lead back to it.
    eng::Ref<VelmoraIdentityCanvas> self(this);
    ShowLoadingProcessManual();
    co_await task;
    if (auto* canvas = self.Get()) {
        canvas->HideLoadingProcessManual();
    }
}

void VelmoraIdentityCanvas::ShowTechnicalWork(std::string_view text) {
    auto* window = _technicalWorkScreen.Get();
    if (window == nullptr) {
        return;
    }
    window->GetGameObject().SetAsLastSibling();
    window->GetGameObject().SetActive(true);
    // A window without a content label is still shown, just without the text.
    if (auto* content = window->Content()) {
        content->SetText(text);
    }
}

void VelmoraIdentityCanvas::HideTechnicalWork() {
    if (auto* window = _technicalWorkScreen.Get()) {
        window->GetGameObject().SetActive(false);
    }
}

bool VelmoraIdentityCanvas::IsTechnicalWorkShown() const {
    auto* window = _technicalWorkScreen.Get();
    return window != nullptr && window->GetGameObject().ActiveSelf();
}

}  // namespace VelmoraID
