#pragma once

#include "account/net/ReplyRecords.h"
#include "account/net/ResponseContext.h"
#include "async/Task.h"

namespace VelmoraID {

struct Context;

// The sign-out request.
class ModelLogout {
  public:
    // Sends through the request builders of `context`, which must outlive the model.
    explicit ModelLogout(const Context& context) : _context(context) {}

    // Refused on the device while nobody is signed in. A readable success signs the user out on
    // the device before this completes, whatever its `result` says.
    eng::Task<ResponseContext<RequestOkResult>> SendLogout();
    // Whether the service confirmed ("ok").
    eng::Task<bool> Logout();

  private:
    const Context& _context;
};

}  // namespace VelmoraID
