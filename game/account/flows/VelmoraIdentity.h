#pragma once

#include <memory>
#include <optional>

#include "async/Task.h"
#include "core/Event.h"

namespace eng {
class IHttpTransport;
}

namespace VelmoraID {

class IState;
struct Context;
class VelmoraIdConfig;

// The account module's facade and start-up. The game never calls it: the module starts itself
// (AutoInitialize, from the app's start-up) and the player reaches it through the account
// button. Every move completes when the state machine has left the old state and entered the
// new one. Calls made before start-up has finished, or with the module switched off, do nothing
// and log a warning. Main thread only.
class VelmoraIdentity {
  public:
    // A sign-in through the sign-in window, a completed registration, a confirmed sign-out.
    inline static eng::Event<> OnAuthStateChanged;

    static bool IsInitialized() { return _isInitialized; }

    // The start-up entry: runs Initialize without waiting for it. Once per process, after the
    // World and its Scheduler exist (the sequence resumes on later frames).
    static void AutoInitialize();
    // Loads the configuration, the deployment settings and the root object, restores a stored
    // sign-in and starts the pings. Stops with an error line (the module stays off, the game
    // goes on) when an asset, a setting or the root resource is missing or wrong.
    static eng::Task<void> Initialize();
    // The configuration asset, loaded on a later frame; nothing (and an error line) when it is
    // missing or unreadable.
    static eng::Task<std::optional<VelmoraIdConfig>> LoadConfig();

    // The welcome window.
    static eng::Task<void> Welcome();
    // The sign-in window; nothing while a user is signed in.
    static eng::Task<void> Authorization();
    // The registration window; nothing while a user is signed in.
    static eng::Task<void> Registration();
    // The password-recovery window, signed in or not.
    static eng::Task<void> RestorePassword();
    // Signs the user out; nothing while nobody is signed in.
    static eng::Task<void> Logout();
    static eng::Task<void> GoToState(std::shared_ptr<IState> state);

    // The transport requests go through (tests, tools); none: the engine's current HttpClient.
    // Set before Initialize.
    // The running module's context (its windows' root, the request builders); null before
    // start-up and after Shutdown.
    static Context* ModuleContext();
    static void UseTransport(eng::IHttpTransport* transport) { _transport = transport; }
    // Drops the module's objects and listeners and makes it uninitialized again (tests).
    static void Shutdown();

  private:
    static bool Ready(const char* operation);

    inline static bool _isInitialized = false;
    inline static eng::IHttpTransport* _transport = nullptr;
};

}  // namespace VelmoraID
