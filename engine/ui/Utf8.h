#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::ui {

// UTF-8 as typed or shown text arrives: any bytes, possibly broken.
class Utf8 {
  public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Reads the code point at text[at]; returns its length in bytes, or 0 for a malformed
    // sequence (skip one byte then).
    static std::size_t DecodeOne(std::string_view text, std::size_t at, char32_t& out);
    // Decodes into code points; malformed sequences, surrogates and overlong forms are skipped.
    // Returns the number of bytes skipped.
    static std::size_t Decode(std::string_view text, std::u32string& out);
    static void Append(char32_t codePoint, std::string& out);
    static std::string Encode(std::u32string_view codePoints);
    static bool IsValid(std::string_view text);
    // The text with every malformed sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
};

}  // namespace eng::ui
