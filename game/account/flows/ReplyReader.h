#pragma once

#include <string>
#include <string_view>

#include "account/net/RequestRawResult.h"
#include "account/net/RequestWire.h"
#include "account/net/ResponseContext.h"
#include "account/ui/VelmoraLocalization.h"
#include "core/Log.h"

namespace VelmoraID {

// The senders' reading rule for a raw result, with the two fallbacks for a reply (or a request)
// that cannot be read.
class ReplyReader {
  public:
    // Identity senders: an unreadable reply is a client error with the "try-again-later" text;
    // with `logFailure`, "[Logger]: <reason>" is logged first.
    template <class T>
    static ResponseContext<T> Identity(const RequestRawResult& raw, bool logFailure) {
        std::string failure;
        if (auto context = RequestWire::ReadRawResult<T>(raw, failure)) {
            return std::move(*context);
        }
        return IdentityFailure<T>(failure, logFailure);
    }
    template <class T>
    static ResponseContext<T> IdentityFailure(std::string_view reason, bool logFailure) {
        if (logFailure) {
            eng::Log::Error("[Logger]: " + std::string(reason));
        }
        return ResponseContext<T>::SetupClientError(
            VelmoraLocalization::GetTranslation("try-again-later"));
    }

    // Ping senders: anything unreadable is {99, "Error"}.
    template <class T>
    static ResponseContext<T> PingFailure() {
        return ResponseContext<T>::SetupError(RequestErrorResult(ErrorCode::ClientError, "Error"));
    }
};

}  // namespace VelmoraID
