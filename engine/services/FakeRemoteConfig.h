#pragma once

#include <memory>

#include "services/IRemoteConfig.h"
#include "services/RemoteConfigValues.h"

namespace eng {

// A scriptable remote-configuration service for tests: the dependency answer, whether a fetch
// succeeds and with what, and after how many frames each completion comes. With HoldFetch set a
// fetch waits until CompleteFetch() (a late answer).
class FakeRemoteConfig : public IRemoteConfig {
  public:
    RemoteDependencyStatus Dependencies = RemoteDependencyStatus::Available;
    bool FetchSucceeds = true;
    RemoteValues Remote;
    int Frames = 1;
    bool HoldFetch = false;
    DateTime FetchTime = DateTime::FromParts(2026, 1, 1);

    int FetchCalls = 0;
    double LastCacheExpiration = 0.0;

    void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaults(RemoteValues defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void()> done) override;
    RemoteFetchStatus LastFetchStatus() const override { return _status; }
    DateTime LastFetchTime() const override { return _fetchTime; }
    void Activate(std::function<void(bool)> done) override;
    bool GetBoolean(std::string_view key) const override { return _values.GetBoolean(key); }
    std::int64_t GetLong(std::string_view key) const override { return _values.GetLong(key); }

    // Answers a held fetch now.
    void CompleteFetch();

  private:
    void Answer();

    RemoteConfigValues _values;
    RemoteFetchStatus _status = RemoteFetchStatus::NoFetchYet;
    DateTime _fetchTime = DateTime::MinValue();
    std::function<void()> _heldFetch;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace eng
