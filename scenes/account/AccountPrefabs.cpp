/*
 * Ties the account module's six prefab names to their builder functions in the engine's prefab
 * registry, so that a prefab asked for by name is built in code as a new object tree.
 */
#include "AccountPrefabs.h"

#include "AccountPrefabBuilders.h"
#include "account/net/Constants.h"
#include "core/Resources.h"

namespace VelmoraID {

void RegisterAccountPrefabs() {
    eng::Resources::RegisterPrefab(Constants::NAME::ROOT, BuildVelmoraCore);
    eng::Resources::RegisterPrefab(Constants::PATH::WELCOME, BuildWelcomeCanvas);
    eng::Resources::RegisterPrefab(Constants::PATH::AUTHORIZATION, BuildAuthorizationCanvas);
    eng::Resources::RegisterPrefab(Constants::PATH::REGISTRATION, BuildRegistrationCanvas);
    eng::Resources::RegisterPrefab(Constants::PATH::RESTORE_PASSWORD, BuildRestorePasswordCanvas);
    eng::Resources::RegisterPrefab(ACCOUNT_BUTTON, BuildAccountButton);
}

}  // namespace VelmoraID
