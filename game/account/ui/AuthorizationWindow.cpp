/*
 * Builds the sign-in window by copying the pointers of a Def into the window's references; the
 * accessors in the header read them back.
 */
#include "account/ui/AuthorizationWindow.h"

#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "ui/Button.h"

namespace VelmoraID {

// The Def is only read here and need not outlive the call. Its EmailInputFieldWidget goes into
// _loginAuthFieldWidget, the one member whose name differs.
AuthorizationWindow::AuthorizationWindow(const Def& def)
    : _authorizationForm(def.AuthorizationForm),
      _authorizationCompleteForm(def.AuthorizationCompleteForm),
      _loginAuthFieldWidget(def.EmailInputFieldWidget),
      _passwordInputFieldWidget(def.PasswordInputFieldWidget),
      _loginButtonWidget(def.LoginButtonWidget),
      _goToRegistrationButton(def.GoToRegistrationButton),
      _goToRestorePasswordButton(def.GoToRestorePasswordButton),
      _closeRegistrationButton(def.CloseRegistrationButton),
      _closeWindowButton(def.CloseWindowButton) {}

}  // namespace VelmoraID
