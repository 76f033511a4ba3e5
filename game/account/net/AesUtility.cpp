/*
 * Encrypts and decrypts short texts held fully in memory, through one routine that serves both
 * directions. The public methods refuse empty arguments by name, then Run checks the key and IV
 * sizes, feeds the input through an OpenSSL cipher context and trims the output to the bytes
 * written. Failures leave as exceptions, and the context is freed on those paths too.
 */
#include "account/net/AesUtility.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "account/net/ArgumentError.h"

namespace VelmoraID {
namespace {

constexpr std::size_t BLOCK_SIZE = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    }
}

void CheckIv(std::span<const std::uint8_t> iv) {
    if (iv.size() != BLOCK_SIZE) {
        throw std::invalid_argument(
            "Specified initialization vector (IV) does not match the block size for this "
            "algorithm.");
    }
}

// The sizes must be checked before the init call: OpenSSL gets bare pointers for key and IV and
// reads as many bytes as the cipher needs, past the end of a shorter buffer.
std::vector<std::uint8_t> Run(bool encrypt, std::span<const std::uint8_t> input,
                              std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    CheckIv(iv);
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("AES initialisation failed");
    }
    // PKCS#7 padding is OpenSSL's default for block ciphers.
    std::vector<std::uint8_t> out(input.size() + BLOCK_SIZE);
    // The spare block in the buffer holds the padding, which takes a full block when the input is
    // already aligned: 16 bytes encrypt to 32. For 20 bytes, the update writes 16, the final call
    // 16 more, and the 36-byte buffer is cut to 32.
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        throw std::runtime_error("AES update failed");
    }
    int finalWritten = 0;
    // When decrypting, the padding is verified here, so a wrong key usually shows up at this call
    // and not earlier.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
        throw std::runtime_error(encrypt ? "AES encryption failed" : "Padding is invalid");
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

}  // namespace

std::vector<std::uint8_t> AesUtility::EncryptStringToBytes(std::string_view plainText,
                                                           std::span<const std::uint8_t> Key,
                                                           std::span<const std::uint8_t> IV) {
    // Empty arguments are caught here so that the error names the argument; a non-empty key or IV
    // of the wrong size passes and is refused in Run.
    if (plainText.empty()) {
        throw ArgumentError("plainText");
    }
    if (Key.empty()) {
        throw ArgumentError("Key");
    }
    if (IV.empty()) {
        throw ArgumentError("IV");
    }
    return Run(true, AsBytes(plainText), Key, IV);
}

std::string AesUtility::DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                               std::span<const std::uint8_t> Key,
                                               std::span<const std::uint8_t> IV) {
    if (cipherText.empty()) {
        throw ArgumentError("cipherText");
    }
    if (Key.empty()) {
        throw ArgumentError("Key");
    }
    if (IV.empty()) {
        throw ArgumentError("IV");
    }
    // Tested up front so that a truncated text gets its own message instead of the padding error
    // from the final call.
    if (cipherText.size() % BLOCK_SIZE != 0) {
        throw std::runtime_error("The input data is not a complete block");
    }
    std::vector<std::uint8_t> plain = Run(false, cipherText, Key, IV);
    return std::string(plain.begin(), plain.end());
}

}  // namespace VelmoraID
