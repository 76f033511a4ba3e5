#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// The form-post escaping of request bodies, byte by byte over UTF-8 text.
class FormEncoding {
  public:
    // A space becomes "%20"; a byte below 0x20 or above 0x7E and each of the 25 reserved
    // characters  @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] `  becomes '%' and the byte's
    // two lower-case hex digits; every other byte is copied unchanged.
    static std::string Escape(std::string_view utf8);

    // The service side: form-decodes a body ('+' is a space, "%xx" a byte in either case).
    // Returns nothing for a '%' not followed by two hex digits.
    static std::optional<std::string> Unescape(std::string_view body);

    // Whether Escape turns this byte into a percent escape (the space included).
    static bool IsEscaped(unsigned char byte);
    // The value of one hexadecimal digit, either case; -1 for any other character.
    static int HexValue(char c);
};

}  // namespace VelmoraID
