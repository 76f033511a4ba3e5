#pragma once

#include "core/Object.h"

namespace VelmoraID {

class LiteStateMachine;
class RequestFactory;
class VelmoraIdentityCanvas;
class VelmoraIdentityRuntime;

// What the states and the request client share: the module's root object (the windows' parent),
// its canvas overlays, the state machine and the request builders. Built once per process
// (ContextBuilder).
struct Context {
    eng::Ref<VelmoraIdentityRuntime> VelmoraIdRuntime;
    eng::Ref<::VelmoraID::VelmoraIdentityCanvas> VelmoraIdentityCanvas;
    // Set by the state machine when it is created.
    ::VelmoraID::LiteStateMachine* LiteStateMachine = nullptr;
    // The records the models and pings send; set by the request client while it lives.
    const RequestFactory* Requests = nullptr;
};

}  // namespace VelmoraID
