/*
 * Holds one slot per outside service and hands out references to what the slots own. A getter
 * fills an empty slot with a default before returning it, a setter swaps in the caller's instance,
 * and Reset empties the slots so that the next getter builds a default again. The state is shared
 * by the whole process and has no lock.
 */
#include "services/Services.h"

#include <cassert>

#include "services/ConfiguredRemoteConfig.h"
#include "services/FakeAdMediation.h"
#include "services/LocalCloudStore.h"
#include "services/LocalGameServices.h"
#include "services/SocketNetworkMonitor.h"
#include "services/TableLocalization.h"

namespace eng {
namespace {

struct Instances {
    std::unique_ptr<IGameServices> gameServices;
    std::unique_ptr<ICloudStore> cloudStore;
    std::unique_ptr<ILocalization> localization;
    std::unique_ptr<IRemoteConfig> remoteConfig;
    std::unique_ptr<INetworkMonitor> networkMonitor;
    std::unique_ptr<IAdMediation> ads;
};

// Built on the first call, so it can be used during static initialization elsewhere, and destroyed
// at program exit along with the services still installed.
Instances& Current() {
    static Instances instances;
    return instances;
}

}  // namespace

// The default is created here and not at start-up, so a service installed beforehand keeps the
// local one from being built and from reading its boards file. The other getters follow the same
// pattern.
IGameServices& Services::GameServices() {
    if (!Current().gameServices) {
        Current().gameServices = std::make_unique<LocalGameServices>();
    }
    return *Current().gameServices;
}

ICloudStore& Services::CloudStore() {
    if (!Current().cloudStore) {
        Current().cloudStore = std::make_unique<LocalCloudStore>();
    }
    return *Current().cloudStore;
}

ILocalization& Services::Localization() {
    if (!Current().localization) {
        // With an empty table there are no languages or terms until a filled localization is
        // installed.
        Current().localization = std::make_unique<TableLocalization>(LocalizationTable{});
    }
    return *Current().localization;
}

IRemoteConfig& Services::RemoteConfig() {
    if (!Current().remoteConfig) {
        Current().remoteConfig = ConfiguredRemoteConfig::FromSettings();
    }
    return *Current().remoteConfig;
}

INetworkMonitor& Services::NetworkMonitor() {
    if (!Current().networkMonitor) {
        Current().networkMonitor = SocketNetworkMonitor::FromSettings();
    }
    return *Current().networkMonitor;
}

IAdMediation& Services::Ads() {
    if (!Current().ads) {
        // Held by its concrete type first because Fill is set on the fake itself; after the move
        // only the interface is reachable.
        auto none = std::make_unique<FakeAdMediation>();
        none->Fill = false;
        Current().ads = std::move(none);
    }
    return *Current().ads;
}

// Tells an installed or already created instance from none. A call to Ads() turns the answer to
// true, so code that must not trigger the default asks here first.
bool Services::HasAds() {
    return Current().ads != nullptr;
}

// Takes ownership; null is not allowed, as the result is dereferenced right away. The new instance
// is already constructed when the old one is destroyed, so both exist for a moment. The other
// setters work alike.
IRemoteConfig& Services::SetRemoteConfig(std::unique_ptr<IRemoteConfig> remoteConfig) {
    assert(remoteConfig && "install an instance; Reset() drops them");
    Current().remoteConfig = std::move(remoteConfig);
    return *Current().remoteConfig;
}

INetworkMonitor& Services::SetNetworkMonitor(std::unique_ptr<INetworkMonitor> monitor) {
    assert(monitor && "install an instance; Reset() drops them");
    Current().networkMonitor = std::move(monitor);
    return *Current().networkMonitor;
}

IAdMediation& Services::SetAds(std::unique_ptr<IAdMediation> ads) {
    assert(ads && "install an instance; Reset() drops them");
    Current().ads = std::move(ads);
    return *Current().ads;
}

bool Services::HasGameServices() {
    return Current().gameServices != nullptr;
}
bool Services::HasCloudStore() {
    return Current().cloudStore != nullptr;
}
bool Services::HasLocalization() {
    return Current().localization != nullptr;
}

IGameServices& Services::SetGameServices(std::unique_ptr<IGameServices> services) {
    assert(services && "install an instance; Reset() drops them");
    Current().gameServices = std::move(services);
    return *Current().gameServices;
}

ICloudStore& Services::SetCloudStore(std::unique_ptr<ICloudStore> store) {
    assert(store && "install an instance; Reset() drops them");
    Current().cloudStore = std::move(store);
    return *Current().cloudStore;
}

ILocalization& Services::SetLocalization(std::unique_ptr<ILocalization> localization) {
    assert(localization && "install an instance; Reset() drops them");
    Current().localization = std::move(localization);
    return *Current().localization;
}

// Assigning an empty set destroys the old instances one after another in the order of the struct's
// members, game services first and ads last.
void Services::Reset() {
    Current() = Instances{};
}

}  // namespace eng
