/*
 * Switches states by awaiting the old one's exit before the new one is stored and entered.
 */
#include "account/flows/LiteStateMachine.h"

#include "account/flows/Context.h"

namespace VelmoraID {

LiteStateMachine::LiteStateMachine(Context& context)
    : _context(context), _currentState(std::make_shared<StateEmpty>()) {
    _context.LiteStateMachine = this;
}

eng::Task<void> LiteStateMachine::GoTo(std::shared_ptr<IState> state) {
    if (!state) {
        co_return;
    }
    // This copy keeps the old state alive through its Exit, even if another move replaces
    // _currentState meanwhile.
    std::shared_ptr<IState> previous = _currentState;
    co_await previous->Exit();
    _currentState = state;
    co_await state->Enter(_context);
}

}  // namespace VelmoraID
