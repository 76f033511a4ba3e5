/*
 * Gives access to the parts of the password-recovery window without running the recovery. Def
 * carries the built parts in, the constructor stores them as references, and the getters return
 * them as plain pointers. No step or result is stored here, so the order of the forms is kept by
 * the code that uses the window.
 */
#pragma once

#include "account/ui/Window.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// Pointers and references to these types need no full definition here, which keeps the widget
// headers out of every file that includes this one.
class Form;
class InputFieldWidget;
class LoadingButtonWidget;
class TimerButtonWidget;
class VerificationCodeWidget;

// The password-recovery window: the login, the e-mailed code, the new password, done.
class RestoreWindow : public Window {
  public:
    // Parts left unset stay null and are not reported by the constructor.
    struct Def {
        Form* RestoreForm = nullptr;
        Form* VerificationCodeForm = nullptr;
        Form* PasswordsForm = nullptr;
        Form* RestoreCompleteForm = nullptr;
        eng::ui::Button* CloseWindowButton = nullptr;
        // Typed as the plain widget, so no rule runs through this pointer as the user types. The
        // caller reads Text and sets the error look itself.
        InputFieldWidget* LoginFieldWidget = nullptr;
        LoadingButtonWidget* RestorePasswordLoadingButton = nullptr;
        eng::ui::Button* GoToLoginButton = nullptr;
        ::VelmoraID::VerificationCodeWidget* CodeWidget = nullptr;
        LoadingButtonWidget* AcceptVerificationCodeLoadingWidget = nullptr;
        // A bare text, unlike the error line inside an InputFieldWidget: whoever uses it sets both
        // its words and its visibility.
        eng::ui::Text* VerificationCodeError = nullptr;
        ::VelmoraID::TimerButtonWidget* TimerWidget = nullptr;
        InputFieldWidget* PasswordInputFieldWidget = nullptr;
        InputFieldWidget* RepeatPasswordInputFieldWidget = nullptr;
        LoadingButtonWidget* SetNewPasswordLoadingButton = nullptr;
        eng::ui::Button* RestorePasswordOkBtutton = nullptr;
    };

    explicit RestoreWindow(const Def& def);

    // As with the getters below, the result can be null when the part was not supplied or is gone.
    Form* RestoreForm() const { return _restoreForm.Get(); }
    Form* VerificationCodeForm() const { return _verificationCodeForm.Get(); }
    Form* PasswordsForm() const { return _passwordsForm.Get(); }
    Form* RestoreCompleteForm() const { return _restoreCompleteForm.Get(); }
    eng::ui::Button* CloseWindowButton() const { return _closeWindowButton.Get(); }
    InputFieldWidget* LoginFieldWidget() const { return _loginFieldWidget.Get(); }
    LoadingButtonWidget* RestorePasswordLoadingButton() const {
        return _restoreLoadingButton.Get();
    }
    eng::ui::Button* GoToLoginButton() const { return _goToLoginButton.Get(); }
    ::VelmoraID::VerificationCodeWidget* VerificationCodeWidget() const {
        return _verificationCodeWidget.Get();
    }
    LoadingButtonWidget* AcceptVerificationCodeLoadingWidget() const {
        return _acceptVerificationCodeLoadingWidget.Get();
    }
    eng::ui::Text* VerificationCodeError() const { return _verificationCodeError.Get(); }
    ::VelmoraID::TimerButtonWidget* TimerButtonWidget() const { return _timerButtonWidget.Get(); }
    InputFieldWidget* PasswordInputFieldWidget() const { return _passwordInputFieldWidget.Get(); }
    InputFieldWidget* RepeatPasswordInputFieldWidget() const {
        return _repeatPasswordInputFieldWidget.Get();
    }
    // Setting the new password has a waiting look, so pair EnableWaitState with DisableWaitState
    // on failure as well, or the button stays off.
    LoadingButtonWidget* SetNewPasswordLoadingButton() const {
        return _applyPasswordsLoadingButton.Get();
    }
    eng::ui::Button* RestorePasswordOkBtutton() const { return _restorePasswordOkBtutton.Get(); }

  private:
    eng::Ref<Form> _restoreForm;
    eng::Ref<Form> _verificationCodeForm;
    eng::Ref<Form> _passwordsForm;
    eng::Ref<Form> _restoreCompleteForm;
    eng::Ref<eng::ui::Button> _closeWindowButton;
    eng::Ref<InputFieldWidget> _loginFieldWidget;
    eng::Ref<LoadingButtonWidget> _restoreLoadingButton;
    eng::Ref<eng::ui::Button> _goToLoginButton;
    // Qualified from the global scope because inside this class the bare name means the getter,
    // not the widget type; the same holds for the timer widget.
    eng::Ref<::VelmoraID::VerificationCodeWidget> _verificationCodeWidget;
    eng::Ref<LoadingButtonWidget> _acceptVerificationCodeLoadingWidget;
    eng::Ref<eng::ui::Text> _verificationCodeError;
    eng::Ref<::VelmoraID::TimerButtonWidget> _timerButtonWidget;
    eng::Ref<InputFieldWidget> _passwordInputFieldWidget;
    eng::Ref<InputFieldWidget> _repeatPasswordInputFieldWidget;
    eng::Ref<LoadingButtonWidget> _applyPasswordsLoadingButton;
    eng::Ref<eng::ui::Button> _restorePasswordOkBtutton;
};

}  // namespace VelmoraID
