#pragma once

#include "account/flows/IState.h"
#include "account/flows/ModelLogout.h"
#include "core/Event.h"

namespace VelmoraID {

// Signs the user out with the service. No window; stays current until the next move.
class StateLogout : public IState {
  public:
    // `authStateCallback`: the subscribers to tell after a confirmed sign-out, as they stood.
    StateLogout(const Context& context, eng::Event<> authStateCallback)
        : _logoutModel(context), _authStateChangeCallback(std::move(authStateCallback)) {}

    eng::Task<void> Enter(Context& context) override;
    eng::Task<void> Exit() override { return eng::CompletedTask(); }

  private:
    ModelLogout _logoutModel;
    eng::Event<> _authStateChangeCallback;
};

}  // namespace VelmoraID
