#pragma once

#include <string>

namespace eng {

// Why an exchange failed below HTTP. A reply with any status, 4xx and 5xx included, is None.
enum class HttpError {
    None,
    InvalidRequest,     // refused before sending: bad address, scheme, or header
    ConnectionFailed,   // nobody answered at the address (refused, unreachable)
    ConnectionDropped,  // the peer closed or reset the connection before the reply was complete
    Timeout,            // the request's total time ran out
    Tls,                // TLS handshake or certificate check failed
    Dns,                // the host name could not be resolved
    ResponseTooLarge,   // the reply exceeded the client's size cap
    Cancelled,          // the client shut down first
    Other,
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
    // The reply's status; 0 when no reply arrived.
    int StatusCode = 0;
    // The reply body, byte for byte; empty after a transport failure.
    std::string Body;
    HttpError Error = HttpError::None;
    // The transport's description of Error; empty when None.
    std::string ErrorMessage;

    bool IsTransportError() const { return Error != HttpError::None; }
    // A reply with a 2xx status.
    bool IsSuccess() const {
        return Error == HttpError::None && StatusCode >= 200 && StatusCode < 300;
    }
};

}  // namespace eng
