#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ICloudStore.h"

namespace eng {

// A scriptable cloud for tests. `Cloud` is the cloud's side: fill it to hold a record, read it
// to see what was sent. Synchronize answers DelayFrames frames later; with Fails set it fails
// and changes nothing.
class FakeCloudStore : public ICloudStore {
  public:
    std::map<std::string, std::string, std::less<>> Cloud;
    bool Fails = false;
    int DelayFrames = 1;

    int SynchronizeCalls = 0;
    // Every value a successful synchronize sent to the cloud, in order.
    std::vector<std::pair<std::string, std::string>> Uploads;

    void Synchronize(SyncCallback done = {}) override;
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;

  private:
    void Finish(const SyncCallback& done);

    std::map<std::string, std::string, std::less<>> _local;
    std::map<std::string, std::string, std::less<>> _pending;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace eng
