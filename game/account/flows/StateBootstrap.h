#pragma once

#include "account/flows/IState.h"

namespace VelmoraID {

// The start-up state: restores a stored sign-in. No window.
class StateBootstrap : public IState {
  public:
    eng::Task<void> Enter(Context& context) override;
    eng::Task<void> Exit() override { return eng::CompletedTask(); }
};

}  // namespace VelmoraID
