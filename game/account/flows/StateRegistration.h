#pragma once

#include "account/flows/RegistrationModel.h"
#include "account/flows/WindowState.h"
#include "account/ui/RegistrationWindow.h"

namespace VelmoraID {

// The registration window ("RegistrationCanvas"): e-mail and nickname checked with the service,
// the password twice, the e-mailed code, then the confirmation. A completed registration signs
// the player in and raises VelmoraIdentity::OnAuthStateChanged.
class StateRegistration : public WindowState<RegistrationWindow> {
  public:
    explicit StateRegistration(const Context& context);

  protected:
    void Attach(RegistrationWindow& window) override;

  private:
    eng::Task<void> ApplyMetadata();
    eng::Task<void> ApplyPasswords();
    eng::Task<void> AcceptCode();
    eng::Task<void> Resend();
    eng::Task<void> GoToLogin();
    eng::Task<void> Close();

    RegistrationModel _registrationModel;
};

}  // namespace VelmoraID
