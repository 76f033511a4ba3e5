/*
 * Builds the exact texts that players sign, checks and makes Ed25519 signatures over them through
 * OpenSSL, and does the hashing and hex that go with them. Signer and checker must build a message
 * byte for byte alike, so a change to a first line, a field or the field order invalidates
 * signatures made over the old form. Verify takes raw key and signature bytes, which FromHex can
 * supply from text. SigningKey keeps raw key bytes and builds an OpenSSL key from them for each
 * signature. OpenSSL failures come back as false, nullopt or an empty vector, not as exceptions.
 */
#include "SubmissionSignature.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace BoardServer {
namespace {

// Lets unique_ptr release OpenSSL keys, so the early returns below need no cleanup of their own.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Asks OpenSSL twice: with a null buffer it only reports the length, then it fills a buffer of
// that size. An empty result means failure.
std::vector<std::uint8_t> RawKey(EVP_PKEY* key, bool privatePart) {
    std::size_t length = 0;
    auto get = privatePart ? EVP_PKEY_get_raw_private_key : EVP_PKEY_get_raw_public_key;
    if (get(key, nullptr, &length) != 1) {
        return {};
    }
    std::vector<std::uint8_t> bytes(length);
    if (get(key, bytes.data(), &length) != 1) {
        return {};
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace

// The differing first lines keep a signature made for registering from also passing as one for a
// score, and the other way round.
std::string SubmissionSignature::RegisterMessage(std::string_view name,
                                                 std::string_view publicKeyHex) {
    std::string text = "mergeglass-board-register\n";
    text += name;
    text += '\n';
    text += publicKeyHex;
    return text;
}

// The score and the time go in as plain decimal digits, so 1200 is signed as "1200". The hash is
// signed as text, so upper-case and lower-case hex would give different messages.
std::string SubmissionSignature::SubmitMessage(std::string_view playerId, std::string_view board,
                                               std::int64_t score, std::string_view replaySha256Hex,
                                               std::string_view nonce, std::int64_t time) {
    std::string text = "mergeglass-board-submit\n";
    text += playerId;
    text += '\n';
    text += board;
    text += '\n';
    text += std::to_string(score);
    text += '\n';
    text += replaySha256Hex;
    text += '\n';
    text += nonce;
    text += '\n';
    text += std::to_string(time);
    return text;
}

bool SubmissionSignature::Verify(std::span<const std::uint8_t> publicKey, std::string_view message,
                                 std::span<const std::uint8_t> signature) {
    // Wrong sizes are turned away before any OpenSSL object is made.
    if (publicKey.size() != PUBLIC_KEY_BYTES || signature.size() != SIGNATURE_BYTES) {
        return false;
    }
    KeyPtr key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    ContextPtr context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // Compared with 1 because OpenSSL returns 0 for a signature that does not match and may return
    // a negative value for other errors, which would count as true in a plain test.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

std::string SubmissionSignature::Sha256Hex(std::span<const std::uint8_t> bytes) {
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    return Hex(digest);
}

std::string SubmissionSignature::Sha256Hex(std::string_view text) {
    // Wrapping the text in a span picks the byte overload; passing the string_view on would call
    // this same function again.
    return Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string SubmissionSignature::Sha1Hex(std::string_view text) {
    std::uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hex(digest);
}

std::string SubmissionSignature::Hex(std::span<const std::uint8_t> bytes) {
    // Lower case is part of the format: player ids are made with these digits, so other letters
    // would give the same key another id.
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

// The inverse of Hex, though it takes upper case too: "4A" gives 4 * 16 + 10 = 74. An odd length
// or any other character gives nullopt, while an empty text gives an empty vector, so callers that
// need a certain length must check it.
std::optional<std::vector<std::uint8_t>> SubmissionSignature::FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string SubmissionSignature::PlayerId(std::span<const std::uint8_t> publicKey) {
    // Two hex digits per byte, so 32 characters are the first 16 bytes.
    return Sha256Hex(publicKey).substr(0, 32);
}

std::optional<SigningKey> SigningKey::Generate() {
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    // Each step needs the one before it, and the chain stops at the first failure; raw is used
    // only after key generation reported success.
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_keygen(context.get(), &raw) != 1) {
        return std::nullopt;
    }
    KeyPtr key(raw);
    SigningKey made;
    made._public = RawKey(key.get(), false);
    made._private = RawKey(key.get(), true);
    if (made._public.empty() || made._private.empty()) {
        return std::nullopt;
    }
    return made;
}

// Derives the public half from the private bytes, so a stored private key is enough to restore the
// pair. OpenSSL refuses a length that is not right for Ed25519, which ends in nullopt.
std::optional<SigningKey> SigningKey::FromPrivate(std::span<const std::uint8_t> privateKey) {
    KeyPtr key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey.data(),
                                            privateKey.size()));
    if (!key) {
        return std::nullopt;
    }
    SigningKey made;
    made._public = RawKey(key.get(), false);
    made._private = RawKey(key.get(), true);
    if (made._public.empty()) {
        return std::nullopt;
    }
    return made;
}

// Returns the 64 signature bytes, or an empty vector on failure, which Verify would refuse for its
// size. Ed25519 is deterministic: the same key and message give the same signature.
std::vector<std::uint8_t> SigningKey::Sign(std::string_view message) const {
    KeyPtr key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, _private.data(), _private.size()));
    ContextPtr context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return {};
    }
    std::vector<std::uint8_t> signature(SubmissionSignature::SIGNATURE_BYTES);
    // Goes in as the room available and comes back as the number of bytes written.
    std::size_t length = signature.size();
    if (EVP_DigestSign(context.get(), signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
        return {};
    }
    signature.resize(length);
    return signature;
}

}  // namespace BoardServer
