/*
 * Builds the exact texts that a player signs, the encodings that carry them and the Ed25519 keys
 * that sign them. Generate and stored keys both go through FromPrivate, which derives the public
 * half. Failures come back as an empty string or an empty optional, so callers have to test the
 * result. The order of the fields and the line breaks belong to what is signed: changing either
 * makes signatures fail against the old text.
 */
#include "online/BoardWire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>

namespace BoardWire {

// For the name "Ann" the text is the fixed line, then Ann, then the key's hex. The first line
// differs from that of SubmitMessage, so a signature for one text does not fit the other.
std::string RegisterMessage(std::string_view name, std::string_view publicKeyHex) {
    std::string text = "mergeglass-board-register\n";
    text += name;
    text += '\n';
    text += publicKeyHex;
    return text;
}

std::string SubmitMessage(std::string_view playerId, std::string_view board, std::int64_t score,
                          std::string_view replaySha256Hex, std::string_view nonce,
                          std::int64_t time) {
    std::string text = "mergeglass-board-submit\n";
    // Needs a name of its own: the list below holds only views, and a temporary string could be
    // gone before the loop reads it.
    const std::string scoreText = std::to_string(score);
    for (std::string_view field :
         {playerId, board, std::string_view(scoreText), replaySha256Hex, nonce}) {
        text += field;
        text += '\n';
    }
    text += std::to_string(time);
    return text;
}

std::string Sha256Hex(std::string_view bytes) {
    std::vector<std::uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return Hex(digest);
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // High half first and always two digits: 0xA5 becomes "a5" and 0x07 becomes "07".
    for (std::uint8_t byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

std::string Base64(std::string_view bytes) {
    // Four characters for each started group of three bytes: 5 bytes give 4 * ((5 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // The block decoder keeps the padding's zero bytes.
    std::size_t size = static_cast<std::size_t>(written);
    // Each '=' at the end stands for a byte that was never there: "QQ==" decodes to 3 bytes, two
    // are dropped and "A" is left. The test of size keeps the count from passing below zero.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) {
        --size;
    }
    bytes.resize(size);
    return bytes;
}

std::string NewNonce() {
    std::vector<std::uint8_t> bytes(16);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return {};
    }
    return Hex(bytes);
}

}  // namespace BoardWire

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// Asks OpenSSL twice: without a buffer it only reports the length, then it fills one of that size.
// The result is empty when either call fails.
std::vector<std::uint8_t> RawKey(EVP_PKEY* key, bool privatePart) {
    auto get = privatePart ? EVP_PKEY_get_raw_private_key : EVP_PKEY_get_raw_public_key;
    std::size_t length = 0;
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

std::optional<PlayerKey> PlayerKey::Generate() {
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_keygen(context.get(), &raw) != 1) {
        return std::nullopt;
    }
    KeyPtr key(raw);
    // Rebuilds the pair from its private bytes, so a new key is made the same way as a loaded one.
    // A failed export is empty and does not pass the size check there.
    return FromPrivate(RawKey(key.get(), true));
}

std::optional<PlayerKey> PlayerKey::FromPrivate(const std::vector<std::uint8_t>& privateKey) {
    if (privateKey.size() != PRIVATE_BYTES) {
        return std::nullopt;
    }
    KeyPtr key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey.data(),
                                            privateKey.size()));
    if (!key) {
        return std::nullopt;
    }
    PlayerKey made;
    // An Ed25519 public key follows from the private one, so the 32 private bytes are enough to
    // restore the pair.
    made._public = RawKey(key.get(), false);
    made._private = privateKey;
    if (made._public.empty()) {
        return std::nullopt;
    }
    return made;
}

std::string PlayerKey::SignHex(std::string_view message) const {
    KeyPtr key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, _private.data(), _private.size()));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing. It also takes the message in one
    // piece, hence the single EVP_DigestSign call without updates.
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return {};
    }
    std::vector<std::uint8_t> signature(64);
    std::size_t length = signature.size();
    if (EVP_DigestSign(context.get(), signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
        return {};
    }
    signature.resize(length);
    return BoardWire::Hex(signature);
}

std::string PlayerKey::PublicHex() const {
    return BoardWire::Hex(_public);
}

std::string PlayerKey::PlayerId() const {
    // Hashes the raw key bytes, not their hex text. Of the 64 digits the first 32 are kept.
    const std::string digest = BoardWire::Sha256Hex(
        std::string_view(reinterpret_cast<const char*>(_public.data()), _public.size()));
    return digest.substr(0, 32);
}
