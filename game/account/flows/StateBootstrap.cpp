/*
 * Restores the stored sign-in inside Enter itself, so the returned task is already complete.
 */
#include "account/flows/StateBootstrap.h"

#include "account/flows/UserProfile.h"

namespace VelmoraID {

eng::Task<void> StateBootstrap::Enter(Context&) {
    UserProfile::TryRestoreAuthorization();
    return eng::CompletedTask();
}

}  // namespace VelmoraID
