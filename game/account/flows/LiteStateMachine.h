#pragma once

#include <memory>

#include "account/flows/IState.h"

namespace VelmoraID {

// Moves between the module's states, one window at a time. Moves are not queued: a move asked
// for while another is still entering starts at once (the windows lock their forms meanwhile).
// Must outlive the moves it started.
class LiteStateMachine {
  public:
    // The state without a window; "closing" a window is moving to a new one.
    class StateEmpty : public IState {
      public:
        eng::Task<void> Enter(Context&) override { return eng::CompletedTask(); }
        eng::Task<void> Exit() override { return eng::CompletedTask(); }
    };

    // Starts in an empty state and links itself into the context.
    explicit LiteStateMachine(Context& context);

    // Waits for the current state's Exit, makes `state` current, then waits for its Enter.
    eng::Task<void> GoTo(std::shared_ptr<IState> state);
    IState* CurrentState() const { return _currentState.get(); }

  private:
    Context& _context;
    std::shared_ptr<IState> _currentState;
};

}  // namespace VelmoraID
