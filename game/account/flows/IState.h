#pragma once

#include <memory>

#include "async/Task.h"

namespace VelmoraID {

struct Context;

// A state of the module's state machine; at most one window belongs to it. States are made with
// std::make_shared and used for one visit; their routines keep them alive while they wait.
class IState : public std::enable_shared_from_this<IState> {
  public:
    virtual ~IState() = default;
    virtual eng::Task<void> Enter(Context& context) = 0;
    virtual eng::Task<void> Exit() = 0;
};

}  // namespace VelmoraID
