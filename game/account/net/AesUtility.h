#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoraID {

// AES in CBC mode with PKCS#7 padding, over OpenSSL libcrypto. The key size (16, 24
// or 32 bytes) picks AES-128, -192 or -256; the IV is one 16-byte block.
class AesUtility {
  public:
    // The UTF-8 bytes of `plainText`, encrypted. Checks in this order and throws ArgumentError
    // naming the argument: plainText empty -> "plainText", Key empty -> "Key", IV empty -> "IV".
    // A key or IV of the wrong size throws std::invalid_argument.
    static std::vector<std::uint8_t> EncryptStringToBytes(std::string_view plainText,
                                                          std::span<const std::uint8_t> Key,
                                                          std::span<const std::uint8_t> IV);

    // The mirror: checks "cipherText", "Key", "IV" in that order; returns the plain bytes as
    // text (not checked for valid UTF-8). Throws std::runtime_error when the cipher text does not
    // decrypt (wrong length, bad padding).
    static std::string DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                              std::span<const std::uint8_t> Key,
                                              std::span<const std::uint8_t> IV);
};

// The bytes of a text, for the key and IV arguments above.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace VelmoraID
