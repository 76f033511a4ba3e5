/*
 * Prepares the services and factories the scenes rely on, then registers the two scene builders
 * with the world. Prefabs, localization and ads already in place are kept, so a caller can install
 * its own before calling Register. The factories are set before the scenes are registered, so they
 * are in place when the bootstrap scene loads.
 */
#include "GameScenes.h"

#include "BootstrapScene.h"
#include "GameLocalization.h"
#include "GameScene.h"
#include "OnlineBoards.h"
#include "account/AccountPrefabs.h"
#include "startup/NetworkConnectModule.h"
#include "startup/RemoteConfigService.h"
#include "core/GameObject.h"
#include "services/house/HouseAds.h"
#include "startup/AppBootstrap.h"
#include "startup/AppCore.h"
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
    OnlineBoards::InstallFromSettings();
    if (!eng::Services::HasAds()) {
        eng::Services::SetAds(std::make_unique<eng::HouseAds>(eng::HouseAdsSettings::Load()));
    }
    AppBootstrap::CreateRemoteConfigService = [] {
        return std::make_shared<RemoteConfigService>();
    };
    AppCore::CreateNetworkConnectModule = [](eng::GameObject& root, const AppCoreConfig& config,
                                             AppCoreUI* ui) -> IInitializableAsync* {
        auto* gate = root.AddComponent<NetworkConnectModule>();
        // Set up before it is returned, so the caller receives a module that already has its views
        // and configuration.
        gate->SetupNetworkConnectModule(ui, config);
        return gate;
    };
    // The builders run when a scene is loaded, not here, and the Parts they return are dropped.
    world.RegisterScene(BOOTSTRAP, [] { BootstrapScene::Build(); });
    world.RegisterScene(GAME, [] { GameScene::Build(); });
}
