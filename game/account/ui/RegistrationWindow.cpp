/*
 * Fills the registration window's references from the parts handed over in Def. Nothing else
 * happens here: no form is shown, no button is subscribed and no field is checked, so the code
 * that uses the window does that through its getters.
 */
#include "account/ui/RegistrationWindow.h"

#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VerificationCodeWidget.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

// Two parts change name on the way in: CodeWidget becomes _verificationCodeWidget and TimerWidget
// becomes _timerButtonWidget. A new part needs a Def field, a reference, an initializer here and a
// getter.
RegistrationWindow::RegistrationWindow(const Def& def)
    : _userMetadataForm(def.UserMetadataForm),
      _passwordsForm(def.PasswordsForm),
      _verificationCodeForm(def.VerificationCodeForm),
      _registrationCompletedForm(def.RegistrationCompletedForm),
      _closeWindowButton(def.CloseWindowButton),
      _emailInputFieldWidget(def.EmailInputFieldWidget),
      _nicknameInputFieldWidget(def.NicknameInputFieldWidget),
      _applyMetadataLoadingWidget(def.ApplyMetadataLoadingWidget),
      _goToLoginButton(def.GoToLoginButton),
      _passwordInputFieldWidget(def.PasswordInputFieldWidget),
      _repeatPasswordInputFieldWidget(def.RepeatPasswordInputFieldWidget),
      _passwordButton(def.PasswordButton),
      _verificationCodeWidget(def.CodeWidget),
      _acceptVerificationCodeLoadingWidget(def.AcceptVerificationCodeLoadingWidget),
      _verificationCodeError(def.VerificationCodeError),
      _timerButtonWidget(def.TimerWidget),
      _closeRegistrationButton(def.CloseRegistrationButton) {}

}  // namespace VelmoraID
