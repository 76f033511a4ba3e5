#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP POST (or, with Get set, a GET without a body) as a plain value.
struct HttpRequest {
    static constexpr int DEFAULT_TIMEOUT_MS = 15000;
    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    // http:// or https:// only.
    std::string Url;
    // Sent byte for byte.
    std::string Body;
    std::string ContentType = FORM_CONTENT_TYPE;
    // Extra headers, in order. A name or value holding a line break is refused.
    HttpHeaders Headers;
    // Total time for the whole exchange, in real milliseconds; 0 or less means the default.
    int TimeoutMs = DEFAULT_TIMEOUT_MS;
    // A GET: Body and ContentType are not sent.
    bool Get = false;
};

}  // namespace eng
