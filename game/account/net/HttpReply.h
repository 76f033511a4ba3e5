#pragma once

#include <optional>
#include <string>

namespace VelmoraID {

// What a transport hands back for one HttpRequest, as a plain value.
struct HttpReply {
    // The HTTP status of the reply; 0 when no reply arrived.
    int Status = 0;
    // The reply body as text (collected whole).
    std::string Body;
    // Set when the exchange failed below HTTP (no connection, connection dropped, TLS failure);
    // the text is the transport's own description. A transport failure is never a success,
    // whatever Status says.
    std::optional<std::string> TransportError;
};

}  // namespace VelmoraID
