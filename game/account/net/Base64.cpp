/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. These work on whole
 * groups of four characters, so Decode checks the text strictly beforehand and trims the padding
 * bytes afterwards.
 */
#include "account/net/Base64.h"

#include <openssl/evp.h>

namespace VelmoraID {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    // Each started group of three bytes takes four characters, so one byte gives 4 * ((1 + 2) / 3)
    // = 4. OpenSSL also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // Padding: at most two characters, only at the very end.
            if (i + 2 < text.size()) {
                return std::nullopt;
            }
            ++padding;
        } else if (padding > 0 || !IsAlphabet(c)) {
            // After a '=' only another '=' may follow, so "ab=c" is refused here.
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::vector<std::uint8_t>{};
    }
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    // EVP_DecodeBlock keeps the padding bytes as zeros in its count; they are dropped below.
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) < padding) {
        return std::nullopt;
    }
    // "TQ==" decodes to 3 bytes with a padding of 2, which leaves the single byte 'M'.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace VelmoraID
