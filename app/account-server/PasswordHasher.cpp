/*
 * Derives and checks password hashes with OpenSSL and makes random tokens and codes. Hash writes
 * the scheme, iteration count and salt next to the derived key, and Verify reads them back to
 * repeat the same derivation. Tokens and codes draw on the same random source as the salts. A
 * failing OpenSSL call throws, while malformed stored text only makes Verify return false.
 */
#include "PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "account/net/Base64.h"

namespace AccountServer {
namespace {

#ifndef MG_PASSWORD_ITERATIONS
#define MG_PASSWORD_ITERATIONS 100000
#endif
// Used for new hashes only. Verify takes the count from the stored text, so changing this value
// leaves existing hashes verifiable.
constexpr int ITERATIONS = MG_PASSWORD_ITERATIONS;
constexpr std::size_t SALT_SIZE = 16;
constexpr std::size_t HASH_SIZE = 32;
constexpr std::string_view SCHEME = "pbkdf2-sha256";

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("No random bytes");
    }
    return bytes;
}

std::vector<std::uint8_t> Derive(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 int iterations) {
    std::vector<std::uint8_t> out(HASH_SIZE);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += HEX[bytes[i] >> 4];
        text += HEX[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string PasswordHasher::Hash(std::string_view password) {
    auto salt = RandomBytes(SALT_SIZE);
    auto hash = Derive(password, salt, ITERATIONS);
    return std::string(SCHEME) + "$" + std::to_string(ITERATIONS) + "$" +
           VelmoraID::Base64::Encode(salt) + "$" + VelmoraID::Base64::Encode(hash);
}

bool PasswordHasher::Verify(std::string_view password, std::string_view stored) {
    std::array<std::string_view, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t dollar = stored.find('$');
        // The first three parts must end at a dollar sign and the fourth must not contain one, so
        // both too few and too many parts are refused.
        if ((dollar == std::string_view::npos) != (i == parts.size() - 1)) {
            return false;
        }
        parts[i] = stored.substr(0, dollar);
        stored = dollar == std::string_view::npos ? std::string_view() : stored.substr(dollar + 1);
    }
    int iterations = 0;
    auto [end, ec] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    auto salt = VelmoraID::Base64::Decode(parts[2]);
    auto expected = VelmoraID::Base64::Decode(parts[3]);
    // The number must fill its whole part, so "1000x" fails although from_chars reads 1000 from
    // it. The size check also guarantees that the comparison below has HASH_SIZE bytes to read on
    // both sides.
    if (parts[0] != SCHEME || ec != std::errc() || end != parts[1].data() + parts[1].size() ||
        iterations <= 0 || !salt || !expected || expected->size() != HASH_SIZE) {
        return false;
    }
    auto actual = Derive(password, *salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected->data(), HASH_SIZE) == 0;
}

std::string PasswordHasher::NewToken() {
    auto bytes = RandomBytes(32);
    return Hex(bytes.data(), bytes.size());
}

// No salt is mixed in, so the same token always gives the same text and can be compared with a
// stored hash.
std::string PasswordHasher::TokenHash(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return Hex(digest.data(), length);
}

std::string PasswordHasher::NewCode() {
    // Rejection sampling keeps the five digits uniform.
    constexpr std::uint32_t LIMIT = 4294900000u;  // the largest multiple of 100000 below 2^32
    std::uint32_t value = 0;
    // Without the retry, the 67296 values from LIMIT up to 2^32 would make codes below 67296
    // slightly more likely than the rest.
    do {
        auto bytes = RandomBytes(4);
        value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    } while (value >= LIMIT);
    // The remainder loses its leading zeros as a number, so 42 is padded back to "00042".
    std::string code = std::to_string(value % 100000);
    return std::string(5 - code.size(), '0') + code;
}

bool PasswordHasher::SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace AccountServer
