#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VelmoraID {

// One request to the account service as a plain value: always an HTTP POST of `Body` to `Url`
// with exactly these headers and no time-out. A transport (engine/platform's HTTP
// client, or a test's) sends it and returns an HttpReply.
struct HttpRequest {
    std::string Url;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

}  // namespace VelmoraID
