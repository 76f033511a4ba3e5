/*
 * Reads the module's settings from JSON text; whichever step fails, the result is empty and error
 * is left to the helper that failed.
 */
#include "account/flows/VelmoraIdConfig.h"

#include "account/net/JsonFields.h"

namespace VelmoraID {

std::optional<VelmoraIdConfig> VelmoraIdConfig::Parse(std::string_view text, std::string& error) {
    auto object = JsonFields::ParseObject(text, error);
    if (!object) {
        return std::nullopt;
    }
    VelmoraIdConfig config;
    if (!JsonFields::ReadBool(*object, "AutoInitialize", config._autoInitialize, error)) {
        return std::nullopt;
    }
    return config;
}

}  // namespace VelmoraID
