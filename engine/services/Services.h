#pragma once

#include <memory>

namespace eng {

class IAdMediation;
class ICloudStore;
class IGameServices;
class ILocalization;
class INetworkMonitor;
class IRemoteConfig;

// The current outside services, as the game reaches "the" cloud store, game services and
// localization. Start-up installs the instances it wants; one that was never installed is
// created on first use as the embedded default (local provider and cloud in <data-dir>/cloud,
// an empty localization table, the remote configuration and network monitor of the deployment
// settings, an ad SDK without inventory until the game installs its house ads). Tests install fakes
// and Reset() afterwards. Main thread only. Installing replaces (and destroys) the previous
// instance: nothing may keep a reference to it across that.
class Services {
  public:
    static IGameServices& GameServices();
    static ICloudStore& CloudStore();
    static ILocalization& Localization();
    static IRemoteConfig& RemoteConfig();
    static INetworkMonitor& NetworkMonitor();
    static IAdMediation& Ads();
    // Whether an instance is in place (asking never creates one).
    static bool HasGameServices();
    static bool HasCloudStore();
    static bool HasLocalization();
    static bool HasAds();

    static IGameServices& SetGameServices(std::unique_ptr<IGameServices> services);
    static ICloudStore& SetCloudStore(std::unique_ptr<ICloudStore> store);
    static ILocalization& SetLocalization(std::unique_ptr<ILocalization> localization);
    static IRemoteConfig& SetRemoteConfig(std::unique_ptr<IRemoteConfig> remoteConfig);
    static INetworkMonitor& SetNetworkMonitor(std::unique_ptr<INetworkMonitor> monitor);
    static IAdMediation& SetAds(std::unique_ptr<IAdMediation> ads);

    // Drops every instance.
    static void Reset();
};

}  // namespace eng
