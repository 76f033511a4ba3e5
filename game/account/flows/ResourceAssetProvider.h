#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/flows/IAssetProvider.h"
#include "async/Async.h"

namespace VelmoraID {

// Loads through the engine's resources on a later frame, as an asynchronous load would, and
// keeps the last asset. T provides static TryLoad(name) (ResourceAssets.h).
template <class T>
class ResourceAssetProvider : public IAssetProvider<T> {
  public:
    eng::Task<std::optional<T>> LoadAsync(std::string path) override {
        // The provider may be gone when the load finishes (its state was left).
        std::weak_ptr<std::optional<T>> slot = _asset;
        co_await eng::async::NextFrame();
        auto loaded = T::TryLoad(path);
        if (auto kept = slot.lock()) {
            *kept = loaded;
        }
        co_return loaded;
    }

    void Unload() override { _asset->reset(); }
    const std::optional<T>& Asset() const { return *_asset; }

  private:
    std::shared_ptr<std::optional<T>> _asset = std::make_shared<std::optional<T>>();
};

}  // namespace VelmoraID
