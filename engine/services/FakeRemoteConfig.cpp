/*
 * Serves scripted remote values with delayed completions. Fetch stores its callback in _heldFetch,
 * and Answer, run by the frame delivery or by CompleteFetch, hands Remote to _values and then runs
 * that callback. Fetched values still need Activate.
 */
#include "services/FakeRemoteConfig.h"

#include "services/internal/FrameDelivery.h"

namespace eng {

void FakeRemoteConfig::CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) {
    services::DeliverLater(Frames, _alive, [this, done = std::move(done)] {
        if (done) {
            done(Dependencies);
        }
    });
}

void FakeRemoteConfig::SetDefaults(RemoteValues defaults, std::function<void()> done) {
    // The defaults are set at once; only the completion is delayed.
    _values.SetDefaults(std::move(defaults));
    services::DeliverLater(Frames, _alive, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
}

void FakeRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void()> done) {
    ++FetchCalls;
    LastCacheExpiration = cacheExpirationSeconds;
    _status = RemoteFetchStatus::Pending;
    _heldFetch = std::move(done);
    if (!HoldFetch) {
        services::DeliverLater(Frames, _alive, [this] { Answer(); });
    }
}

void FakeRemoteConfig::CompleteFetch() {
    Answer();
}

void FakeRemoteConfig::Answer() {
    if (FetchSucceeds) {
        // Only a success touches the values and the fetch time; a failure keeps those of the
        // previous fetch.
        _values.SetFetched(Remote);
        _fetchTime = FetchTime;
        _status = RemoteFetchStatus::Success;
    } else {
        _status = RemoteFetchStatus::Failure;
    }
    // Taken out of the member before the call, so a callback that starts another Fetch does not
    // have its new callback cleared.
    std::function<void()> done = std::move(_heldFetch);
    _heldFetch = nullptr;
    if (done) {
        done();
    }
}

void FakeRemoteConfig::Activate(std::function<void(bool)> done) {
    const bool changed = _values.Activate();
    services::DeliverLater(Frames, _alive, [changed, done = std::move(done)] {
        if (done) {
            done(changed);
        }
    });
}

}  // namespace eng
