/*
 * Turns a share result code into its name; a value outside the enum reads as "Failed".
 */
#include "platform/ShareResult.h"

namespace eng {

const char* ShareResultCodeName(ShareResultCode code) {
    switch (code) {
        case ShareResultCode::Shared:
            return "Shared";
        case ShareResultCode::Cancelled:
            return "Cancelled";
        case ShareResultCode::Failed:
            return "Failed";
    }
    return "Failed";
}

}  // namespace eng
