/*
 * Wraps the buttons named in Def in references; a button left null in Def stays null in its
 * getter.
 */
#include "account/ui/WelcomeWindow.h"

#include "account/ui/LoadingButtonWidget.h"
#include "ui/Button.h"

namespace VelmoraID {

WelcomeWindow::WelcomeWindow(const Def& def)
    : _loginButtonWidget(def.LoginButtonWidget),
      _registrationButtonWidget(def.RegistrationButtonWidget),
      _closeWindowButton(def.CloseWindowButton) {}

}  // namespace VelmoraID
