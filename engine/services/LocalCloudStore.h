#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/ICloudStore.h"

namespace eng {

class SerialWorker;

struct LocalCloudStoreDef {
    // Folder of the store file "keyvalue.json"; empty: <data-dir>/cloud.
    std::string Directory;
    // Frames until a synchronize is answered.
    int DelayFrames = 3;
};

// The embedded cloud: a folder of its own holding one JSON object of string values. A
// synchronize reads and writes that file off the frame (atomically) and answers on the frame
// loop. An unreadable file is moved aside (kept, logged) and the cloud starts empty; a failed
// write is reported as a failed synchronize and the values stay local.
class LocalCloudStore : public ICloudStore {
  public:
    explicit LocalCloudStore(LocalCloudStoreDef def = {});
    ~LocalCloudStore() override;

    void Synchronize(SyncCallback done = {}) override;
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::string& FilePath() const { return _filePath; }

  private:
    using Values = std::map<std::string, std::string, std::less<>>;
    struct SyncResult {
        bool Ok = false;
        Values CloudValues;
    };

    void Finish(const Values& sent, const SyncResult& result, const SyncCallback& done);

    LocalCloudStoreDef _def;
    std::string _directory;
    std::string _filePath;
    Values _values;   // what reads see: the cloud's values and the local changes over them
    Values _pending;  // set here and not yet sent
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::unique_ptr<SerialWorker> _worker;
};

}  // namespace eng
