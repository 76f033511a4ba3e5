/*
 * Switches the loading and no-internet views and keeps the camera in step with them. A flag
 * remembers that loading was requested while the no-internet view covers it, so the loading view
 * can return afterwards. Views and camera are optional.
 */
#include "startup/AppCoreUI.h"

#include "core/GameObject.h"
#include "render/Camera.h"

void AppCoreUI::Show(eng::GameObject* view, bool shown) {
    if (view != nullptr) {
        view->SetActive(shown);
    }
}

bool AppCoreUI::IsShown(const eng::GameObject* view) {
    return view != nullptr && view->ActiveSelf();
}

void AppCoreUI::SetCamera(bool enabled) {
    if (_camera != nullptr) {
        _camera->SetEnabled(enabled);
    }
}

void AppCoreUI::ShowLoadingUI() {
    _loadingScreenEnabled = true;
    Show(_loading, true);
    SetCamera(true);
}

void AppCoreUI::HideLoadingUI() {
    _loadingScreenEnabled = false;
    Show(_loading, false);
    CheckCamera();
}

void AppCoreUI::ShowNoInternetUI() {
    Show(_noInternet, true);
    SetCamera(true);
    if (_loadingScreenEnabled) {
        Show(_loading, false);
    }
}

void AppCoreUI::HideNoInternetUI() {
    Show(_noInternet, false);
    if (_loadingScreenEnabled) {
        Show(_loading, true);
    }
    CheckCamera();
}

void AppCoreUI::CheckCamera() {
    // Hiding one view while the other is still up leaves the camera on.
    if (!IsShown(_loading) && !IsShown(_noInternet)) {
        SetCamera(false);
    }
}
