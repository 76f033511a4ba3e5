/*
 * Returns the first rule a name breaks, testing length in bytes, then characters, then spaces.
 */
#include "online/NameRules.h"

namespace BoardNameRules {

Fault Check(std::string_view name) {
    if (name.size() < 3 || name.size() > 16) {
        return Fault::Length;
    }
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' || c == '.';
        if (!allowed) {
            return Fault::Characters;
        }
    }
    // The length check has ruled out an empty name, which front() and back() need. "a  b" fails
    // here.
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string_view::npos) {
        return Fault::Spaces;
    }
    return Fault::None;
}

}  // namespace BoardNameRules
