#pragma once

#include "account/flows/RestorePasswordModel.h"
#include "account/flows/WindowState.h"
#include "account/ui/RestoreWindow.h"

namespace VelmoraID {

// The password-recovery window ("RestorePasswordCanvas"): the login, the e-mailed code, the new
// password, the confirmation. The resend countdown starts when the code form opens, so a second
// code for the same login can be asked for once it has run.
class StateRestorePassword : public WindowState<RestoreWindow> {
  public:
    explicit StateRestorePassword(const Context& context);

  protected:
    void Attach(RestoreWindow& window) override;

  private:
    eng::Task<void> Restore();
    eng::Task<void> Resend();
    eng::Task<void> AcceptCode();
    eng::Task<void> ApplyPasswords();
    eng::Task<void> GoToLogin();
    eng::Task<void> Close();

    RestorePasswordModel _restorePasswordModel;
};

}  // namespace VelmoraID
