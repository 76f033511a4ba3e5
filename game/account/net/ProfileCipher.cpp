/*
 * Seals text with AES-256-GCM and opens it again through OpenSSL. The bytes behind the prefix are
 * laid out as nonce, cipher text, tag, and both methods compute their offsets from that order.
 * Seal and Open must also feed the context in the same way, since the tag covers it together with
 * the text. A failure at any step gives no value instead of partial output.
 */
#include "account/net/ProfileCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>
#include <vector>

#include "account/net/Base64.h"

namespace VelmoraID {
namespace {

// Frees the OpenSSL context on every return path, including the early ones.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// OpenSSL takes lengths as int. Half the int range leaves room for the nonce and tag and for
// Base64, which grows the data by a third.
bool FitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(std::numeric_limits<int>::max() / 2);
}

}  // namespace

bool ProfileCipher::IsSealed(std::string_view text) {
    // substr shortens its count for a text shorter than the prefix, so such a text compares
    // unequal and an empty one is fine.
    return text.substr(0, SEALED_PREFIX.size()) == SEALED_PREFIX;
}

std::optional<std::string> ProfileCipher::Seal(std::string_view plainText, const Key& key,
                                               std::string_view context) {
    if (!FitsInt(plainText.size()) || !FitsInt(context.size())) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(NONCE_SIZE + plainText.size() + TAG_SIZE);
    // The nonce is drawn straight into the first 12 bytes of the output. GCM loses its protection
    // if a nonce repeats under one key, so each seal needs a new one.
    if (RAND_bytes(out.data(), static_cast<int>(NONCE_SIZE)) != 1) {
        return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set. The update without an output buffer adds the context as authenticated data
    // and has to precede the text. The tag can be fetched only after the final call.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NONCE_SIZE),
                            nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(context),
                          static_cast<int>(context.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + NONCE_SIZE, &length, Bytes(plainText),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + NONCE_SIZE + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_SIZE),
                            out.data() + NONCE_SIZE + plainText.size()) != 1) {
        return std::nullopt;
    }
    return std::string(SEALED_PREFIX) + Base64::Encode(out);
}

std::optional<std::string> ProfileCipher::Open(std::string_view sealed, const Key& key,
                                               std::string_view context) {
    if (!IsSealed(sealed) || !FitsInt(sealed.size()) || !FitsInt(context.size())) {
        return std::nullopt;
    }
    auto bytes = Base64::Decode(sealed.substr(SEALED_PREFIX.size()));
    // Nonce and tag alone take 12 + 16 = 28 bytes, so anything shorter would make the subtraction
    // below wrap around.
    if (!bytes || bytes->size() < NONCE_SIZE + TAG_SIZE) {
        return std::nullopt;
    }
    const std::size_t textSize = bytes->size() - NONCE_SIZE - TAG_SIZE;
    std::string plain(textSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // For 33 decoded bytes the text size is 5 and the tag starts at offset 12 + 5 = 17.
    std::uint8_t* tag = bytes->data() + NONCE_SIZE + textSize;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The expected tag must be set before the final call, which does the comparison. Until that
    // succeeds, the decrypted bytes in plain are unverified, so they are returned only afterwards.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NONCE_SIZE),
                            nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes->data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(context),
                          static_cast<int>(context.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &length, bytes->data() + NONCE_SIZE,
                          static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_SIZE), tag) !=
            1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) != 1) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace VelmoraID
