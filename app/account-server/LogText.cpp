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

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t SequenceSize(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (size == 0 || at + size > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return size;
}

unsigned Decode(std::string_view sequence) {
    unsigned value = static_cast<unsigned char>(sequence[0]) & (0x7Fu >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
    }
    return value;
}

// C1 controls (NEL among them), the line and paragraph separators, and the invisible format
// characters that would reorder or hide part of a line on a terminal.
bool Hidden(unsigned c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x61C || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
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
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, byte, 2);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            const std::size_t size = SequenceSize(text, i);
            const unsigned codePoint = size > 0 ? Decode(text.substr(i, size)) : 0;
            if (size > 0 && Hidden(codePoint)) {
                AppendEscape(out, codePoint, 4);
            } else {
                // Not UTF-8 at all: the byte as it came.
                out.append(text.substr(i, size > 0 ? size : 1));
            }
            i += size > 0 ? size - 1 : 0;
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
