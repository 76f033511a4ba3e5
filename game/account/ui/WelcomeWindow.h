/*
 * Gives other code access to the window's three buttons and holds no click handling itself. The
 * buttons come in through Def at construction and are handed out by getters, so whoever uses the
 * window subscribes to them.
 */
#pragma once

#include "account/ui/Window.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
}

namespace VelmoraID {

class LoadingButtonWidget;

// The first window: sign in or create an account. No forms.
class WelcomeWindow : public Window {
  public:
    struct Def {
        LoadingButtonWidget* LoginButtonWidget = nullptr;
        LoadingButtonWidget* RegistrationButtonWidget = nullptr;
        eng::ui::Button* CloseWindowButton = nullptr;
    };

    explicit WelcomeWindow(const Def& def);

    // This getter and the two below can return null, when Def left the button unset or the button
    // has since been destroyed, so check before use.
    LoadingButtonWidget* LoginButtonWidget() const { return _loginButtonWidget.Get(); }
    LoadingButtonWidget* RegistrationButtonWidget() const {
        return _registrationButtonWidget.Get();
    }
    eng::ui::Button* CloseWindowButton() const { return _closeWindowButton.Get(); }

  private:
    eng::Ref<LoadingButtonWidget> _loginButtonWidget;
    eng::Ref<LoadingButtonWidget> _registrationButtonWidget;
    eng::Ref<eng::ui::Button> _closeWindowButton;
};

}  // namespace VelmoraID
