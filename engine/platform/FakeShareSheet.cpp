/*
 * Records each picture and reports a preset outcome through DeferredCall.
 */
#include "platform/FakeShareSheet.h"

#include "platform/DeferredCall.h"

namespace eng {

void FakeShareSheet::CloseWith(ShareResultCode code, std::string error) {
    _code = code;
    _error = std::move(error);
}

void FakeShareSheet::ShareImage(std::vector<std::uint8_t> jpg, Callback onClosed) {
    _shared.push_back(std::move(jpg));
    ShareResult result;
    result.Code = _code;
    // Path goes with Shared and Error with Failed; another code carries neither. The result is
    // fixed now, so a later CloseWith does not alter a waiting callback.
    if (_code == ShareResultCode::Shared) {
        result.Path = _path;
    }
    if (_code == ShareResultCode::Failed) {
        result.Error = _error.empty() ? "told to fail" : _error;
    }
    if (onClosed) {
        DeferredCall::NextFrame(
            [onClosed = std::move(onClosed), result = std::move(result)] { onClosed(result); });
    }
}

}  // namespace eng
