#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Event.h"

namespace eng {

// The cloud key-value store: string values under keys, read and written locally and exchanged
// with the cloud by Synchronize. Answers arrive later on the frame loop, never inside the call.
class ICloudStore {
  public:
    using SyncCallback = std::function<void(bool)>;

    virtual ~ICloudStore() = default;

    // Raised after every synchronize, with its success, after that synchronize's own callback.
    Event<bool> OnSynchronizeComplete;

    // Sends the values set since the last successful synchronize and takes the cloud's values
    // for every other key. `done` (may be empty) runs once with the outcome. On failure nothing
    // changes: the values set stay local and go with the next synchronize.
    virtual void Synchronize(SyncCallback done = {}) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // The value as last synchronized or set here; empty when the key is missing.
    virtual std::string GetString(std::string_view key) const = 0;
    // Visible to GetString at once; stays local until the next synchronize sends it.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace eng
