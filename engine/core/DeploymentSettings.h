#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Deployment settings: addresses, keys and constants that differ per deployment and never live
// in code. Read from the --config JSON file (one flat object, "section.name" keys), then from the
// environment: key "account.base_url" is overridden by MERGEGLASS_ACCOUNT_BASE_URL.
class DeploymentSettings {
  public:
    static DeploymentSettings& Instance();

    // Loads a JSON file of settings; returns false (and logs why) when it cannot be read.
    // Values already set stay unless the file names them.
    bool LoadFile(const std::string& path);
    // Parses settings from JSON text; same rules as LoadFile.
    bool LoadText(std::string_view jsonText, std::string_view sourceName);

    std::optional<std::string> Find(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;

    void Set(std::string_view key, std::string_view value);
    void Clear();

  private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace eng
