#pragma once

#include <string>
#include <string_view>

#include "core/Json.h"

// The start-up configuration asset ("config/AppCoreConfig.json"; keys are the field names).
// The three network intervals are read only by the network gate.
class AppCoreConfig {
  public:
    static constexpr const char* ASSET = "config/AppCoreConfig.json";

    // Scene loaded, replacing the bootstrap scene, once the app core is ready.
    const std::string& NextSceneName() const { return _nextSceneName; }
    // Whether the network gate is created and awaited at start-up.
    bool NetworkConnectModuleEnabled() const { return _networkConnectModuleEnabled; }
    // Seconds before the network gate's first check.
    int FirstCheckNetworkConnectDelay() const { return _firstCheckNetworkConnectDelay; }
    // Seconds between the gate's checks while the network is up / down.
    int CheckActiveNetworkIntevral() const { return _checkActiveNetworkIntevral; }
    int CheckDeactiveNetworkIntevral() const { return _checkDeactiveNetworkIntevral; }

    // Reads the asset's fields; missing or mistyped fields keep their values (logged). False
    // when the text is no JSON object.
    bool LoadJson(std::string_view text);
    // The asset from the asset roots; the defaults (logged) when it is missing or unreadable.
    static AppCoreConfig Load(std::string_view assetName = ASSET);

    // Editor data for scenes and tests.
    void SetNextSceneName(std::string name) { _nextSceneName = std::move(name); }
    void SetNetworkConnectModuleEnabled(bool enabled) { _networkConnectModuleEnabled = enabled; }

  private:
    std::string _nextSceneName;
    bool _networkConnectModuleEnabled = false;
    int _firstCheckNetworkConnectDelay = 2;
    int _checkActiveNetworkIntevral = 10;
    int _checkDeactiveNetworkIntevral = 3;
};
