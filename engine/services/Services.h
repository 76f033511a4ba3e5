#pragma once

#include <memory>

namespace eng {

class ICloudStore;
class IGameServices;
class ILocalization;

// The current outside services, as the game reaches "the" cloud store, game services and
// localization. Start-up installs the instances it wants; one that was never installed is
// created on first use as the embedded default (local provider and cloud in <data-dir>/cloud,
// an empty localization table). Tests install fakes and Reset() afterwards.
// Main thread only. Installing replaces (and destroys) the previous instance: nothing may keep
// a reference to it across that.
class Services {
  public:
    static IGameServices& GameServices();
    static ICloudStore& CloudStore();
    static ILocalization& Localization();
    // Whether an instance is in place (asking never creates one).
    static bool HasGameServices();
    static bool HasCloudStore();
    static bool HasLocalization();

    static IGameServices& SetGameServices(std::unique_ptr<IGameServices> services);
    static ICloudStore& SetCloudStore(std::unique_ptr<ICloudStore> store);
    static ILocalization& SetLocalization(std::unique_ptr<ILocalization> localization);

    // Drops every instance.
    static void Reset();
};

}  // namespace eng
