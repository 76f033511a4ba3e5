/*
 * Escapes text byte by byte for the log, doubling each backslash so that a literal \x0A in the
 * input stays distinct from an escaped newline.
 */
#include "LogText.h"

#include <cstdio>

namespace BoardServer {

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

}  // namespace BoardServer
