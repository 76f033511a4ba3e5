/*
 * Turns text into a single printable line before handing it to the engine's log. Info and Error
 * both go through Printable, which walks the bytes once, replaces control characters and line
 * breaks with escapes and copies the other bytes unchanged, so ordinary UTF-8 text stays readable.
 */
#include "LogText.h"

#include <cstdio>

#include "core/Log.h"

namespace AccountServer {
namespace {

void AppendEscape(std::string& out, unsigned value, int digits) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, digits == 2 ? "\\x%02X" : "\\u%04X", value);
    out += buffer;
}

}  // namespace

std::string LogText::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\\') {
            // Doubling the backslash keeps a literal backslash followed by n distinct from an
            // escaped newline.
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, byte, 2);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls, NEL among them.
            AppendEscape(out, static_cast<unsigned char>(text[i + 1]), 4);
            // The escape covered both bytes, so the second is skipped. For C2 85 the second byte
            // equals the code point, U+0085.
            ++i;
        } else if (byte == 0xE2 && i + 2 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // The line and paragraph separators.
            AppendEscape(out, 0x2000u + static_cast<unsigned char>(text[i + 2]) - 0x80u, 4);
            // Skips the rest of the three-byte sequence; E2 80 A8 came out as 0x2000 + 0xA8 - 0x80
            // = 0x2028.
            i += 2;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

void LogText::Info(std::string_view text) {
    eng::Log::Info(Printable(text));
}

void LogText::Error(std::string_view text) {
    eng::Log::Error(Printable(text));
}

}  // namespace AccountServer
