#pragma once

#include <string>
#include <string_view>

namespace BoardServer {

// Display names on the boards: 3 to 16 characters of ASCII letters, digits, space, '_', '-' and
// '.', not starting or ending with a space and without two spaces in a row. Everything else (any
// control, separator or non-ASCII byte) is refused, so a name always reads as what it is on the
// page and in the log. Names are unique without regard to case.
class NameRules {
  public:
    static constexpr std::size_t MIN_LENGTH = 3;
    static constexpr std::size_t MAX_LENGTH = 16;

    // Empty when the name is fine, else why not.
    static std::string Problem(std::string_view name);
    // The form names are compared in.
    static std::string Folded(std::string_view name);
};

}  // namespace BoardServer
