#pragma once

#include "account/flows/WindowState.h"
#include "account/ui/WelcomeWindow.h"

namespace VelmoraID {

// The welcome window ("WelcomeCanvas"): sign in, create an account, or close.
class StateWelcome : public WindowState<WelcomeWindow> {
  public:
    StateWelcome();

  protected:
    void Attach(WelcomeWindow& window) override;

  private:
    eng::Task<void> Close();
    eng::Task<void> GoToAuthorization();
    eng::Task<void> GoToRegistration();
};

}  // namespace VelmoraID
