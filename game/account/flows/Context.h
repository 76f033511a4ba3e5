#pragma once

#include "core/Object.h"

namespace VelmoraID {

class LiteStateMachine;
class VelmoraIdentityCanvas;
class VelmoraIdentityRuntime;

// What the states and the request client share: the module's root object (the windows' parent),
// its canvas overlays and the state machine. Built once per process (ContextBuilder).
struct Context {
    eng::Ref<VelmoraIdentityRuntime> VelmoraIdRuntime;
    eng::Ref<::VelmoraID::VelmoraIdentityCanvas> VelmoraIdentityCanvas;
    // Set by the state machine when it is created.
    ::VelmoraID::LiteStateMachine* LiteStateMachine = nullptr;
};

}  // namespace VelmoraID
