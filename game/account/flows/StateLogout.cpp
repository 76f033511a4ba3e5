/*
 * Runs the sign-out request on entry and tells the subscribers only when the service confirmed it.
 */
#include "account/flows/StateLogout.h"

namespace VelmoraID {

eng::Task<void> StateLogout::Enter(Context&) {
    // Keeps this state alive through the request, as its callback is used afterwards.
    auto self = shared_from_this();
    bool confirmed = co_await _logoutModel.Logout();
    if (confirmed && _authStateChangeCallback.HasSubscribers()) {
        _authStateChangeCallback.Raise();
    }
}

}  // namespace VelmoraID
