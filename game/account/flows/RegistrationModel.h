#pragma once

#include <string>

#include "account/net/ReplyRecords.h"
#include "account/net/ResponseContext.h"
#include "async/Task.h"

namespace VelmoraID {

struct Context;

// The three requests of one registration window, and its count of code sends.
class RegistrationModel {
  public:
    // Sends through the request builders of `context`, which must outlive the model.
    explicit RegistrationModel(const Context& context) : _context(context) {}

    // Whether the service takes this e-mail and nickname.
    eng::Task<ResponseContext<RequestOkResult>> CheckEmailAndNicknameAsync(std::string email,
                                                                           std::string nickname);
    // Mails a code to the address; counts the attempt before sending, whatever the outcome.
    eng::Task<ResponseContext<RequestOkResult>> GetVerificationCodeAsymc(std::string email);
    // Creates the account; on success the player is signed in before this completes.
    eng::Task<ResponseContext<AccountResult>> RequestCreateAccountAsync(
        std::string nickname, std::string email, std::string password, int gameId, std::string code,
        bool rememberMe);

    int AttemptsSendCode() const { return _attemptsSendCode; }

  private:
    const Context& _context;
    int _attemptsSendCode = 0;
};

}  // namespace VelmoraID
