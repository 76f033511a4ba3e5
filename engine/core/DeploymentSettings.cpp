/*
 * Keeps deployment settings as text and turns them into typed values on request. LoadFile passes
 * the text of a size-limited file to LoadText, which merges the plain values of a JSON object into
 * the map that Set also writes. The typed getters all go through Find, which asks the process
 * environment first and the map second, so neither a loaded file nor Set overrides an environment
 * variable. Conversion happens at each call, with the caller's default for an absent or unusable
 * value.
 */
#include "core/DeploymentSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace eng {
namespace {

// Keys that differ only in letter case or in '.', '-' and '_' share one variable: "net.max-tries"
// and "net.max_tries" both give MERGEGLASS_NET_MAX_TRIES.
std::string EnvName(std::string_view key) {
    std::string name = "MERGEGLASS_";
    for (char c : key) {
        if (c == '.' || c == '-') {
            name += '_';
        } else if (c >= 'a' && c <= 'z') {
            name += static_cast<char>(c - 'a' + 'A');
        } else {
            name += c;
        }
    }
    return name;
}

}  // namespace

DeploymentSettings& DeploymentSettings::Instance() {
    static DeploymentSettings settings;
    return settings;
}

bool DeploymentSettings::LoadFile(const std::string& path) {
    AtomicFile::ReadResult read = AtomicFile::ReadLimited(path, AtomicFile::MAX_STORED_BYTES);
    if (read.Status != AtomicFile::ReadStatus::Read) {
        Log::Error("Cannot read the configuration file " + path + " (" + read.Reason + ")");
        return false;
    }
    return LoadText(read.Text, path);
}

bool DeploymentSettings::LoadText(std::string_view jsonText, std::string_view sourceName) {
    // With exceptions turned off, malformed text comes back as a discarded value, and the map
    // stays as it was.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("The configuration " + std::string(sourceName) + " is not a JSON object");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            _values[key] = value.get<std::string>();
        } else if (value.is_number_integer() || value.is_number_float() || value.is_boolean()) {
            // Kept as JSON text, so a boolean becomes "true" or "false", spellings GetBool
            // accepts.
            _values[key] = value.dump();
        } else {
            Log::Warning("Configuration key " + key + " is not a plain value; ignored");
        }
    }
    return true;
}

std::optional<std::string> DeploymentSettings::Find(std::string_view key) const {
    // A variable that is set but empty still counts as found, so GetString then returns "" and not
    // the default.
    if (const char* env = std::getenv(EnvName(key).c_str()); env != nullptr) {
        return std::string(env);
    }
    if (auto it = _values.find(key); it != _values.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::string DeploymentSettings::GetString(std::string_view key,
                                          std::string_view defaultValue) const {
    auto value = Find(key);
    return value ? *value : std::string(defaultValue);
}

std::int64_t DeploymentSettings::GetInt(std::string_view key, std::int64_t defaultValue) const {
    auto value = Find(key);
    if (!value) {
        return defaultValue;
    }
    char* end = nullptr;
    long long parsed = std::strtoll(value->c_str(), &end, 10);
    // The whole text must be a number: "12ms" stops at 'm' and "" consumes nothing, so both give
    // the default.
    if (end == value->c_str() || *end != '\0') {
        Log::Warning("Configuration key " + std::string(key) + " is not an integer; default used");
        return defaultValue;
    }
    return parsed;
}

bool DeploymentSettings::GetBool(std::string_view key, bool defaultValue) const {
    auto value = Find(key);
    if (!value) {
        return defaultValue;
    }
    if (*value == "true" || *value == "1") {
        return true;
    }
    if (*value == "false" || *value == "0") {
        return false;
    }
    Log::Warning("Configuration key " + std::string(key) + " is not a boolean; default used");
    return defaultValue;
}

void DeploymentSettings::Set(std::string_view key, std::string_view value) {
    _values[std::string(key)] = std::string(value);
}

void DeploymentSettings::Clear() {
    _values.clear();
}

}  // namespace eng
