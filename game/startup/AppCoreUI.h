#pragma once

#include "core/Component.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

// The bootstrap's two views and its camera, which is on exactly while a view is shown. The
// no-internet view takes the loading view's place while it is up.
class AppCoreUI : public eng::Component {
  public:
    eng::Camera* _camera = nullptr;
    eng::GameObject* _loading = nullptr;
    eng::GameObject* _noInternet = nullptr;

    void ShowLoadingUI();
    void HideLoadingUI();
    void ShowNoInternetUI();
    void HideNoInternetUI();
    // Turns the camera off when neither view is shown.
    void CheckCamera();

    // True from ShowLoadingUI to HideLoadingUI, also while the no-internet view covers it.
    bool LoadingScreenEnabled() const { return _loadingScreenEnabled; }

  private:
    static void Show(eng::GameObject* view, bool shown);
    static bool IsShown(const eng::GameObject* view);
    void SetCamera(bool enabled);

    bool _loadingScreenEnabled = false;
};
