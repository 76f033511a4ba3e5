#pragma once

#include <optional>
#include <string>
#include <utility>

#include "account/net/RequestErrorResult.h"

namespace VelmoraID {

// The typed result every sender of the module returns: either an error record or the
// endpoint's reply record, so callers handle one shape for service errors, transport failures and
// refusals made on the device.
template <class T>
struct ResponseContext {
    bool IsError = false;
    std::optional<RequestErrorResult> Error;  // empty on success
    std::optional<T> Data;                    // empty on error

    static ResponseContext SetupClientError(std::string message) {
        return SetupError(RequestErrorResult(ErrorCode::ClientError, std::move(message)));
    }
    static ResponseContext SetupError(RequestErrorResult error) {
        ResponseContext context;
        context.IsError = true;
        context.Error = std::move(error);
        return context;
    }
    static ResponseContext Success(T data) {
        ResponseContext context;
        context.Data = std::move(data);
        return context;
    }
};

}  // namespace VelmoraID
