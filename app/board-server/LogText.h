#pragma once

#include <string>
#include <string_view>

namespace BoardServer {

// Log lines hold what clients sent (names, reasons built from their files). Anything outside
// printable ASCII is written as an escape, so one event is always one line.
std::string Printable(std::string_view text);

}  // namespace BoardServer
