#pragma once

#include <optional>
#include <string>

#include "async/Task.h"

namespace VelmoraID {

// A resource loader: loads one asset by name and keeps it until Unload.
template <class T>
class IAssetProvider {
  public:
    virtual ~IAssetProvider() = default;
    // Completes on a later frame with the asset, or nothing when there is none of type T.
    virtual eng::Task<std::optional<T>> LoadAsync(std::string path) = 0;
    virtual void Unload() = 0;
};

}  // namespace VelmoraID
