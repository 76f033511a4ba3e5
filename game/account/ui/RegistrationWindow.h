/*
 * Gives access to the parts of the registration window without running its steps. A builder fills
 * Def with pointers, the constructor stores them as references, and the getters hand them back as
 * plain pointers. The window keeps no record of the current step, so moving from one form to the
 * next is up to the code that uses it.
 */
#pragma once

#include "account/ui/Window.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// Declarations are enough here because the header uses these types only through pointers and
// references; the source file includes the full ones.
class Form;
class InputFieldWidget;
class InputTypeFieldWidget;
class LoadingButtonWidget;
class TimerButtonWidget;
class VerificationCodeWidget;

// The registration window: e-mail and nickname, password twice, the e-mailed code, done.
class RegistrationWindow : public Window {
  public:
    // Each pointer starts as null, so a part the builder leaves out compiles without complaint and
    // shows up only as a null getter result.
    struct Def {
        Form* UserMetadataForm = nullptr;
        Form* PasswordsForm = nullptr;
        Form* VerificationCodeForm = nullptr;
        Form* RegistrationCompletedForm = nullptr;
        eng::ui::Button* CloseWindowButton = nullptr;
        InputTypeFieldWidget* EmailInputFieldWidget = nullptr;
        InputTypeFieldWidget* NicknameInputFieldWidget = nullptr;
        LoadingButtonWidget* ApplyMetadataLoadingWidget = nullptr;
        eng::ui::Button* GoToLoginButton = nullptr;
        // Both password fields are typed as the plain widget, which has no rule of its own.
        // Checking the password and comparing it with the repeat is left to the user of the
        // window, who reports failures with SetErrorStatus.
        InputFieldWidget* PasswordInputFieldWidget = nullptr;
        InputFieldWidget* RepeatPasswordInputFieldWidget = nullptr;
        // A plain button, without the waiting look that the metadata and code steps get from
        // LoadingButtonWidget.
        eng::ui::Button* PasswordButton = nullptr;
        ::VelmoraID::VerificationCodeWidget* CodeWidget = nullptr;
        LoadingButtonWidget* AcceptVerificationCodeLoadingWidget = nullptr;
        eng::ui::Text* VerificationCodeError = nullptr;
        ::VelmoraID::TimerButtonWidget* TimerWidget = nullptr;
        eng::ui::Button* CloseRegistrationButton = nullptr;
    };

    explicit RegistrationWindow(const Def& def);

    // This getter and those below look the part up on each call and can return null once it is
    // gone, so check the result before use.
    Form* UserMetadataForm() const { return _userMetadataForm.Get(); }
    Form* PasswordsForm() const { return _passwordsForm.Get(); }
    Form* VerificationCodeForm() const { return _verificationCodeForm.Get(); }
    Form* RegistrationCompletedForm() const { return _registrationCompletedForm.Get(); }
    eng::ui::Button* CloseWindowButton() const { return _closeWindowButton.Get(); }
    InputTypeFieldWidget* EmailInputFieldWidget() const { return _emailInputFieldWidget.Get(); }
    InputTypeFieldWidget* NicknameInputFieldWidget() const {
        return _nicknameInputFieldWidget.Get();
    }
    LoadingButtonWidget* ApplyMetadataLoadingWidget() const {
        return _applyMetadataLoadingWidget.Get();
    }
    eng::ui::Button* GoToLoginButton() const { return _goToLoginButton.Get(); }
    InputFieldWidget* PasswordInputFieldWidget() const { return _passwordInputFieldWidget.Get(); }
    InputFieldWidget* RepeatPasswordInputFieldWidget() const {
        return _repeatPasswordInputFieldWidget.Get();
    }
    eng::ui::Button* PasswordButton() const { return _passwordButton.Get(); }
    ::VelmoraID::VerificationCodeWidget* VerificationCodeWidget() const {
        return _verificationCodeWidget.Get();
    }
    LoadingButtonWidget* AcceptVerificationCodeLoadingWidget() const {
        return _acceptVerificationCodeLoadingWidget.Get();
    }
    eng::ui::Text* VerificationCodeError() const { return _verificationCodeError.Get(); }
    ::VelmoraID::TimerButtonWidget* TimerButtonWidget() const { return _timerButtonWidget.Get(); }
    // The ok button of the completed form.
    eng::ui::Button* CloseRegistrationButton() const { return _closeRegistrationButton.Get(); }

  private:
    eng::Ref<Form> _userMetadataForm;
    eng::Ref<Form> _passwordsForm;
    eng::Ref<Form> _verificationCodeForm;
    eng::Ref<Form> _registrationCompletedForm;
    eng::Ref<eng::ui::Button> _closeWindowButton;
    eng::Ref<InputTypeFieldWidget> _emailInputFieldWidget;
    eng::Ref<InputTypeFieldWidget> _nicknameInputFieldWidget;
    eng::Ref<LoadingButtonWidget> _applyMetadataLoadingWidget;
    eng::Ref<eng::ui::Button> _goToLoginButton;
    eng::Ref<InputFieldWidget> _passwordInputFieldWidget;
    eng::Ref<InputFieldWidget> _repeatPasswordInputFieldWidget;
    eng::Ref<eng::ui::Button> _passwordButton;
    // The full qualification is needed because the getter of the same name hides the class name
    // inside this window; the timer widget below has the same clash.
    eng::Ref<::VelmoraID::VerificationCodeWidget> _verificationCodeWidget;
    eng::Ref<LoadingButtonWidget> _acceptVerificationCodeLoadingWidget;
    eng::Ref<eng::ui::Text> _verificationCodeError;
    eng::Ref<::VelmoraID::TimerButtonWidget> _timerButtonWidget;
    eng::Ref<eng::ui::Button> _closeRegistrationButton;
};

}  // namespace VelmoraID
