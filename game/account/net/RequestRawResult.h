#pragma once

#include <string>

namespace VelmoraID {

// What the request client hands its callers: an error flag and the reply text, or an
// error record made on the device.
struct RequestRawResult {
    bool IsError = false;
    std::string RawData;

    friend bool operator==(const RequestRawResult&, const RequestRawResult&) = default;
};

}  // namespace VelmoraID
