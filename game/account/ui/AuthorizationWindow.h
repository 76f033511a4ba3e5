/*
 * Declares the sign-in window as a holder of references to its forms, fields and buttons. The
 * creator fills a Def, the constructor copies it, and other code then reaches the parts through
 * the accessors. The class itself holds no sign-in logic: it neither reads the fields nor reacts
 * to the buttons.
 */
#pragma once

#include "account/ui/Window.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
}

namespace VelmoraID {

// Declarations are enough here because the header names these types only as pointers and as
// arguments of eng::Ref; the .cpp includes the full definitions.
class Form;
class InputTypeFieldWidget;
class LoadingButtonWidget;

// The sign-in window: the sign-in form and the confirmation form.
class AuthorizationWindow : public Window {
  public:
    // Passing the parts by name guards against mix-ups: four of them are plain buttons, and in a
    // positional parameter list two swapped ones would still compile. A part left out stays null.
    struct Def {
        Form* AuthorizationForm = nullptr;
        Form* AuthorizationCompleteForm = nullptr;
        InputTypeFieldWidget* EmailInputFieldWidget = nullptr;
        InputTypeFieldWidget* PasswordInputFieldWidget = nullptr;
        LoadingButtonWidget* LoginButtonWidget = nullptr;
        eng::ui::Button* GoToRegistrationButton = nullptr;
        eng::ui::Button* GoToRestorePasswordButton = nullptr;
        eng::ui::Button* CloseRegistrationButton = nullptr;
        eng::ui::Button* CloseWindowButton = nullptr;
    };

    explicit AuthorizationWindow(const Def& def);

    // The accessors hand out raw pointers, null for a part that the Def left unset.
    Form* AuthorizationForm() const { return _authorizationForm.Get(); }
    Form* AuthorizationCompleteForm() const { return _authorizationCompleteForm.Get(); }
    // The login field; it takes an e-mail address or a nickname.
    InputTypeFieldWidget* EmailInputFieldWidget() const { return _loginAuthFieldWidget.Get(); }
    InputTypeFieldWidget* PasswordInputFieldWidget() const {
        return _passwordInputFieldWidget.Get();
    }
    LoadingButtonWidget* LoginButtonWidget() const { return _loginButtonWidget.Get(); }
    eng::ui::Button* GoToRegistrationButton() const { return _goToRegistrationButton.Get(); }
    eng::ui::Button* GoToRestorePasswordButton() const { return _goToRestorePasswordButton.Get(); }
    // The ok button of the confirmation form.
    eng::ui::Button* CloseRegistrationButton() const { return _closeRegistrationButton.Get(); }
    eng::ui::Button* CloseWindowButton() const { return _closeWindowButton.Get(); }

  private:
    // Set only by the constructor. Members are initialised in the order declared here, which the
    // constructor's list follows; keep the two in step when adding a part.
    eng::Ref<Form> _authorizationForm;
    eng::Ref<Form> _authorizationCompleteForm;
    eng::Ref<InputTypeFieldWidget> _loginAuthFieldWidget;
    eng::Ref<InputTypeFieldWidget> _passwordInputFieldWidget;
    eng::Ref<LoadingButtonWidget> _loginButtonWidget;
    eng::Ref<eng::ui::Button> _goToRegistrationButton;
    eng::Ref<eng::ui::Button> _goToRestorePasswordButton;
    eng::Ref<eng::ui::Button> _closeRegistrationButton;
    eng::Ref<eng::ui::Button> _closeWindowButton;
};

}  // namespace VelmoraID
