#pragma once

#include <string>
#include <vector>

#include "platform/IShareSheet.h"

namespace eng {

// A scriptable share sheet for tests: records each picture and closes on the next frame with
// Shared, or with the outcome it was told to give.
class FakeShareSheet : public IShareSheet {
  public:
    void ShareImage(std::vector<std::uint8_t> jpg, Callback onClosed) override;

    // The outcome of every later share; Failed carries `error`.
    void CloseWith(ShareResultCode code, std::string error = {});
    // Where a Shared picture is said to have gone.
    void SavesTo(std::string path) { _path = std::move(path); }

    const std::vector<std::vector<std::uint8_t>>& Shared() const { return _shared; }

  private:
    std::vector<std::vector<std::uint8_t>> _shared;
    ShareResultCode _code = ShareResultCode::Shared;
    std::string _error;
    std::string _path;
};

}  // namespace eng
