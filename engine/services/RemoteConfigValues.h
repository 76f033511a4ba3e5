#pragma once

#include <optional>
#include <string_view>

#include "core/Json.h"
#include "services/IRemoteConfig.h"

namespace eng {

// The value sets behind a remote-configuration service (defaults, fetched, active) and how a
// value reads as a flag or a number. Shared by the embedded service and the fake.
class RemoteConfigValues {
  public:
    void SetDefaults(RemoteValues defaults) { _defaults = std::move(defaults); }
    void SetFetched(RemoteValues fetched) { _fetched = std::move(fetched); }
    // Fetched → active; true when that changed the active set.
    bool Activate();

    bool GetBoolean(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;

    // A flat JSON object of flags, whole numbers and texts; other members are skipped with a
    // warning. Nothing when the text is no JSON object.
    static std::optional<RemoteValues> FromJson(std::string_view text, std::string_view source);
    static Json ToJson(const RemoteValues& values);
    static std::optional<RemoteValues> FromJsonObject(const Json& object, std::string_view source);

  private:
    const RemoteValue* Find(std::string_view key) const;

    RemoteValues _defaults;
    RemoteValues _fetched;
    RemoteValues _active;
};

}  // namespace eng
