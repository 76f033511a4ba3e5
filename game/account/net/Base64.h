#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoraID {

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks), over OpenSSL.
class Base64 {
  public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Strict: only the standard alphabet, length a multiple of 4, padding only at the end.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace VelmoraID
