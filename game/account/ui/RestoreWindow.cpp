/*
 * Fills the recovery window's references from the parts handed over in Def. The constructor only
 * stores them; showing the forms in turn and reacting to the buttons is left to the code that
 * holds the window.
 */
#include "account/ui/RestoreWindow.h"

#include "account/ui/Form.h"
#include "account/ui/InputFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VerificationCodeWidget.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

// Some references are named differently from their Def fields: RestorePasswordLoadingButton goes
// to _restoreLoadingButton and SetNewPasswordLoadingButton to _applyPasswordsLoadingButton. Match
// them by role when adding or moving a part.
RestoreWindow::RestoreWindow(const Def& def)
    : _restoreForm(def.RestoreForm),
      _verificationCodeForm(def.VerificationCodeForm),
      _passwordsForm(def.PasswordsForm),
      _restoreCompleteForm(def.RestoreCompleteForm),
      _closeWindowButton(def.CloseWindowButton),
      _loginFieldWidget(def.LoginFieldWidget),
      _restoreLoadingButton(def.RestorePasswordLoadingButton),
      _goToLoginButton(def.GoToLoginButton),
      _verificationCodeWidget(def.CodeWidget),
      _acceptVerificationCodeLoadingWidget(def.AcceptVerificationCodeLoadingWidget),
      _verificationCodeError(def.VerificationCodeError),
      _timerButtonWidget(def.TimerWidget),
      _passwordInputFieldWidget(def.PasswordInputFieldWidget),
      _repeatPasswordInputFieldWidget(def.RepeatPasswordInputFieldWidget),
      _applyPasswordsLoadingButton(def.SetNewPasswordLoadingButton),
      _restorePasswordOkBtutton(def.RestorePasswordOkBtutton) {}

}  // namespace VelmoraID
