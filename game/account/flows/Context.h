#pragma once

#include "async/Task.h"
#include "core/Event.h"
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

    // The windows' moves to one another, filled by the module's facade when it builds the
    // context, so that a window needs no facade. A move left empty does nothing.
    using Move = eng::Task<void> (*)();
    struct Moves {
        Move Authorization = nullptr;
        Move Registration = nullptr;
        Move RestorePassword = nullptr;
    };
    Moves Navigation;
    // Raised when a window signs a user in (the facade's OnAuthStateChanged); none: not raised.
    eng::Event<>* AuthStateChanged = nullptr;
};

// Runs a move of the context's navigation; completes at once for an empty one.
inline eng::Task<void> Go(Context::Move move) {
    if (move != nullptr) {
        co_await move();
    }
}

}  // namespace VelmoraID
