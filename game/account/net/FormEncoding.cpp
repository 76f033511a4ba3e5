/*
 * Percent-escapes text for a form body and decodes it again, one byte at a time and without shared
 * state. Since '+' and '%' are themselves escaped, decoding escaped text gives back the same
 * bytes.
 */
#include "account/net/FormEncoding.h"

namespace VelmoraID {
namespace {

constexpr std::string_view RESERVED = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
static_assert(RESERVED.size() == 25, "the form encoding reserves 25 characters");

}  // namespace

int FormEncoding::HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool FormEncoding::IsEscaped(unsigned char byte) {
    return byte <= 0x20 || byte > 0x7E || RESERVED.find(static_cast<char>(byte)) != RESERVED.npos;
}

std::string FormEncoding::Escape(std::string_view utf8) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
        // Where char is signed, byte 0xC3 would be negative and its shift would index outside HEX;
        // as unsigned it gives 12 and 3, so "%c3".
        auto byte = static_cast<unsigned char>(c);
        if (IsEscaped(byte)) {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FormEncoding::Unescape(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the body: "%41" passes (2 < 3), "%4" is refused (2 >=
            // 2).
            if (i + 2 >= body.size()) {
                return std::nullopt;
            }
            int high = HexValue(body[i + 1]);
            int low = HexValue(body[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%2b" gives 2 * 16 + 11 = 43, a literal '+' that is not read again as a space.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace VelmoraID
