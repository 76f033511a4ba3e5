#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "core/DateTime.h"

namespace eng {

// Whether the remote-configuration service can run on this device.
enum class RemoteDependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableOther = 2 };
// How the last fetch ended.
enum class RemoteFetchStatus { NoFetchYet = 0, Success = 1, Failure = 2, Pending = 3 };

const char* RemoteDependencyStatusName(RemoteDependencyStatus status);

// One remote value: a flag, a whole number or a text.
using RemoteValue = std::variant<bool, std::int64_t, std::string>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// The remote-configuration service: defaults set by the game, values fetched from outside and
// made active on request. Every completion runs on the frame loop, on a later frame than the call
// that asked for it. Reads answer from the active values, then the defaults.
class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;

    virtual void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) = 0;
    virtual void SetDefaults(RemoteValues defaults, std::function<void()> done) = 0;
    // Fetches unless values fetched less than `cacheExpirationSeconds` ago are at hand.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void()> done) = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
    // UTC moment of the fetch whose values are at hand; MinValue before any.
    virtual DateTime LastFetchTime() const = 0;
    // Makes the fetched values active; `done(true)` when anything changed.
    virtual void Activate(std::function<void(bool)> done) = 0;

    // "true"/"false" texts and non-zero numbers read as flags; unknown keys as false.
    virtual bool GetBoolean(std::string_view key) const = 0;
    // Numeric texts read as numbers; unknown keys and other texts as 0.
    virtual std::int64_t GetLong(std::string_view key) const = 0;
};

}  // namespace eng
