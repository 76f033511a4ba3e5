#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "async/Task.h"
#include "platform/ShareResult.h"

namespace eng {

// The system's share sheet for one picture. The embedded default is FileShareSheet; tests use
// FakeShareSheet.
class IShareSheet {
  public:
    using Callback = std::function<void(const ShareResult&)>;

    virtual ~IShareSheet() = default;

    // Shows the sheet with a JPG picture (the bytes as encoded). onClosed runs once, on the main
    // thread, on a later frame.
    virtual void ShareImage(std::vector<std::uint8_t> jpg, Callback onClosed) = 0;
    // The same as a task.
    Task<ShareResult> ShareImageAsync(std::vector<std::uint8_t> jpg);

    // The sheet the game uses: the one set, else the embedded default.
    static IShareSheet& Current();
    // Not owned; null restores the default.
    static void SetCurrent(IShareSheet* sheet);
};

}  // namespace eng
