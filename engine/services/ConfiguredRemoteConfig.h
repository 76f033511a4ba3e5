#pragma once

#include <memory>
#include <string>

#include "services/IRemoteConfig.h"
#include "services/RemoteConfigValues.h"

namespace eng {

class SerialWorker;

// The embedded remote-configuration service: fetches a flat JSON object of values from the
// configured address, a file ("file:PATH" or a plain path) or an HTTP(S) address (GET, through
// the frame loop's HTTP client). Fetched values are kept in a cache file with their fetch time;
// a fetch younger than the cache expiration is answered from it without going out. Without an
// address every fetch fails at once and the defaults apply. Files are read off the frame.
class ConfiguredRemoteConfig : public IRemoteConfig {
  public:
    static constexpr const char* ADDRESS_SETTING = "remote_config.address";
    static constexpr const char* CACHE_FILE = "remote-config-cache.json";
    static constexpr int HTTP_TIMEOUT_MS = 4000;

    // `cachePath` empty: no cache kept.
    ConfiguredRemoteConfig(std::string address, std::string cachePath);
    ~ConfiguredRemoteConfig() override;
    // The address from the deployment settings, the cache in the data directory.
    static std::unique_ptr<ConfiguredRemoteConfig> FromSettings();

    void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaults(RemoteValues defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void()> done) override;
    RemoteFetchStatus LastFetchStatus() const override { return _status; }
    DateTime LastFetchTime() const override { return _fetchTime; }
    void Activate(std::function<void(bool)> done) override;
    bool GetBoolean(std::string_view key) const override { return _values.GetBoolean(key); }
    std::int64_t GetLong(std::string_view key) const override { return _values.GetLong(key); }

  private:
    struct Outcome {
        bool Fresh = false;  // answered from the cache
        std::optional<RemoteValues> Values;
        DateTime FetchTime;
        std::string Problem;
    };

    bool IsHttp() const;
    void Finish(const Outcome& outcome, const std::function<void()>& done);
    void FetchHttp(std::function<void()> done, DateTime now);

    std::string _address;
    std::string _cachePath;
    RemoteConfigValues _values;
    RemoteFetchStatus _status = RemoteFetchStatus::NoFetchYet;
    DateTime _fetchTime = DateTime::MinValue();
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::unique_ptr<SerialWorker> _worker;
};

}  // namespace eng
