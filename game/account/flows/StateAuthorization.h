#pragma once

#include "account/flows/AuthorizationModel.h"
#include "account/flows/WindowState.h"
#include "account/ui/AuthorizationWindow.h"
#include "core/Event.h"

namespace VelmoraID {

// The sign-in window ("AuthorizationCanvas").
class StateAuthorization : public WindowState<AuthorizationWindow> {
  public:
    // `authStateCallback`: the subscribers to tell after a sign-in, as they stood.
    StateAuthorization(const Context& context, eng::Event<> authStateCallback);

  protected:
    void Attach(AuthorizationWindow& window) override;

  private:
    eng::Task<void> SignIn();
    eng::Task<void> Close();
    eng::Task<void> GoToRegistration();
    eng::Task<void> GoToRestorePassword();

    AuthorizationModel _authorizationModel;
    eng::Event<> _authStateChangeCallback;
};

}  // namespace VelmoraID
