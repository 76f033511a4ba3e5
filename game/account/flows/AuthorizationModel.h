#pragma once

#include <string>

#include "account/net/ReplyRecords.h"
#include "account/net/ResponseContext.h"
#include "async/Task.h"

namespace VelmoraID {

struct Context;

// The sign-in request of one sign-in window. Remembers the last login and password it sent, so
// pressing the button again without changing either sends nothing.
class AuthorizationModel {
  public:
    // Sends through the request builders of `context`, which must outlive the model.
    explicit AuthorizationModel(const Context& context) : _context(context) {}

    // `email` is the typed login: an e-mail address (sent as `mail`) or a nickname (`login`).
    // On success the user is signed in before this completes.
    eng::Task<ResponseContext<AccountLoginResult>> Login(std::string email, std::string password,
                                                         bool rememberMe);

  private:
    const Context& _context;
    std::string _loginOld;
    std::string _password;
};

}  // namespace VelmoraID
