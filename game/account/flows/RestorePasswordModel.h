#pragma once

#include <string>

#include "account/net/ReplyRecords.h"
#include "account/net/ResponseContext.h"
#include "async/Task.h"

namespace VelmoraID {

struct Context;

// The three requests of one password-recovery window, the last login it asked a code for and
// its count of code sends.
class RestorePasswordModel {
  public:
    // Sends through the request builders of `context`, which must outlive the model.
    explicit RestorePasswordModel(const Context& context) : _context(context) {}

    // Asks for a recovery code. The same login as the previous request is refused on the device
    // ("Старые данные"), refused or not by the service.
    eng::Task<ResponseContext<RequestOkResult>> SendRestorePassword(std::string login);
    // The resend: a new code for the login, past the repeat guard.
    eng::Task<ResponseContext<RequestOkResult>> ResendRestorePassword(std::string login);
    eng::Task<ResponseContext<RequestOkResult>> CheckVerificationCode(std::string login,
                                                                      std::string code);
    eng::Task<ResponseContext<RequestOkResult>> SendNewPassword(std::string password,
                                                                std::string login,
                                                                std::string code);

    int AttemptsSendCode() const { return _attemptsSendCode; }

  private:
    const Context& _context;
    eng::Task<ResponseContext<RequestOkResult>> Send(std::string login);

    int _attemptsSendCode = 0;
    std::string _loginOld;
};

}  // namespace VelmoraID
