#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// The module's configuration asset ("config/VelmoraIdConfig.json"). The game id and the
// request-security keys are deployment settings (AccountSettings), not part of the asset.
class VelmoraIdConfig {
  public:
    static constexpr std::string_view RESOURCE = "config/VelmoraIdConfig.json";

    // Master switch: when false, start-up stops after loading the asset.
    bool AutoInitialize() const { return _autoInitialize; }

    // {"AutoInitialize": true}. A missing key keeps its default; anything else malformed gives
    // nothing and the reason.
    static std::optional<VelmoraIdConfig> Parse(std::string_view text, std::string& error);

  private:
    bool _autoInitialize = true;
};

}  // namespace VelmoraID
