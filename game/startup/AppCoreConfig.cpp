/*
 * Fills the start-up configuration from a JSON asset, starting from the defaults in the class.
 * Load fetches the text and LoadJson parses it and reads field by field. Problems are logged
 * rather than thrown, so the caller gets a usable object in every handled case.
 */
#include "startup/AppCoreConfig.h"

#include <optional>

#include "core/Log.h"
#include "core/Resources.h"

namespace {

template <class T>
void ReadField(const eng::Json& root, const char* field, T& out) {
    // An absent field is skipped without a warning; only a present one that cannot be read logs.
    if (root.contains(field) && !eng::json::Read(root, field, out)) {
        eng::Log::Warning(std::string("AppCoreConfig: field ") + field +
                          " has the wrong type; the default stays");
    }
}

}  // namespace

bool AppCoreConfig::LoadJson(std::string_view text) {
    std::optional<eng::Json> root = eng::json::Parse(text);
    if (!root || !root->is_object()) {
        eng::Log::Error("AppCoreConfig is not a JSON object; the defaults stay");
        return false;
    }
    ReadField(*root, "_nextSceneName", _nextSceneName);
    ReadField(*root, "_networkConnectModuleEnabled", _networkConnectModuleEnabled);
    ReadField(*root, "_firstCheckNetworkConnectDelay", _firstCheckNetworkConnectDelay);
    ReadField(*root, "_checkActiveNetworkIntevral", _checkActiveNetworkIntevral);
    ReadField(*root, "_checkDeactiveNetworkIntevral", _checkDeactiveNetworkIntevral);
    return true;
}

AppCoreConfig AppCoreConfig::Load(std::string_view assetName) {
    AppCoreConfig config;
    std::optional<std::string> text = eng::Resources::LoadText(assetName);
    if (!text) {
        eng::Log::Error("AppCoreConfig asset " + std::string(assetName) +
                        " is missing; the defaults stay");
        return config;
    }
    // The result can be ignored: text that fails to parse changes no field, so the intervals stay
    // at 2, 10 and 3 seconds.
    config.LoadJson(*text);
    return config;
}
