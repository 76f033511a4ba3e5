#pragma once

#include <string>

namespace eng {

enum class ShareResultCode { Shared, Cancelled, Failed };

// "Shared", "Cancelled", "Failed".
const char* ShareResultCodeName(ShareResultCode code);

// How a share sheet closed.
struct ShareResult {
    ShareResultCode Code = ShareResultCode::Failed;
    // Where the picture went, when the sheet stores it (Shared).
    std::string Path;
    // Why it failed (Failed).
    std::string Error;
};

}  // namespace eng
