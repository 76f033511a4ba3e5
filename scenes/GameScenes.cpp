#include "GameScenes.h"

#include "BootstrapScene.h"
#include "GameLocalization.h"
#include "GameScene.h"
#include "account/AccountPrefabs.h"
#include "core/Resources.h"
#include "core/World.h"
#include "services/Services.h"

void GameScenes::Register(eng::World& world) {
    if (!eng::Resources::HasPrefab(VelmoraID::ACCOUNT_BUTTON)) {
        VelmoraID::RegisterAccountPrefabs();
    }
    if (!eng::Services::HasLocalization()) {
        GameLocalization::Install();
    }
    world.RegisterScene(BOOTSTRAP, [] { BootstrapScene::Build(); });
    world.RegisterScene(GAME, [] { GameScene::Build(); });
}
