/*
 * Turns a transport error into the name of its enumerator, as used in HttpClient's log lines.
 */
#include "platform/HttpResponse.h"

namespace eng {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::InvalidRequest:
            return "InvalidRequest";
        case HttpError::ConnectionFailed:
            return "ConnectionFailed";
        case HttpError::ConnectionDropped:
            return "ConnectionDropped";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Tls:
            return "Tls";
        case HttpError::Dns:
            return "Dns";
        case HttpError::ResponseTooLarge:
            return "ResponseTooLarge";
        case HttpError::Cancelled:
            return "Cancelled";
        case HttpError::Other:
            return "Other";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator lacks a case.
    return "Other";
}

}  // namespace eng
