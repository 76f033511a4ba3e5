/*
 * Plays both sides of a cloud sync in memory. SetString writes to the local copy and to the
 * pending values, and Finish later moves the pending values into Cloud and takes Cloud as the new
 * local copy. Fails and Cloud are read when Finish runs, so a test can still change them after
 * calling Synchronize.
 */
#include "services/FakeCloudStore.h"

#include "services/internal/FrameDelivery.h"

namespace eng {

void FakeCloudStore::Synchronize(SyncCallback done) {
    ++SynchronizeCalls;
    services::DeliverLater(DelayFrames, _alive, [this, done = std::move(done)] { Finish(done); });
}

void FakeCloudStore::Finish(const SyncCallback& done) {
    bool ok = !Fails;
    if (ok) {
        // Pending values go into Cloud before it replaces _local, or they would be lost: pending
        // a=1 against Cloud a=0, b=2 leaves a=1, b=2 on both sides.
        for (const auto& [key, value] : _pending) {
            Cloud.insert_or_assign(key, value);
            Uploads.emplace_back(key, value);
        }
        _pending.clear();
        _local = Cloud;
    }
    if (done) {
        done(ok);
    }
    if (OnSynchronizeComplete.HasSubscribers()) {
        OnSynchronizeComplete.Raise(ok);
    }
}

bool FakeCloudStore::HasKey(std::string_view key) const {
    return _local.find(key) != _local.end();
}

std::string FakeCloudStore::GetString(std::string_view key) const {
    auto it = _local.find(key);
    return it == _local.end() ? std::string() : it->second;
}

void FakeCloudStore::SetString(std::string_view key, std::string_view value) {
    _local.insert_or_assign(std::string(key), std::string(value));
    _pending.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace eng
