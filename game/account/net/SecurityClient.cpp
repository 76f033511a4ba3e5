/*
 * Picks the secret key that fits the app version, then signs requests and encrypts passwords with
 * it. Create checks its input, selects the key through GetSecurityKey and stores it in the client
 * together with the scheme. GetSeed hashes that key with the subject, while EncryptPassword and
 * DecryptPassword derive the same IV from it, so one can read what the other wrote. The static
 * helpers need no client.
 */
#include "account/net/SecurityClient.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <stdexcept>

#include "account/net/AesUtility.h"
#include "account/net/ArgumentError.h"
#include "account/net/Base64.h"

namespace VelmoraID {
namespace {

// Head and tail add up to 16 bytes, the AES block size.
constexpr std::size_t IV_HEAD = 6;
constexpr std::size_t IV_TAIL = 10;

// One version part: plain decimal digits only.
std::optional<std::int64_t> ReadPart(std::string_view part) {
    // Nine digits limit a part to 999999999, which keeps the weight computed in GetVersionWeight
    // well inside 64 bits.
    if (part.empty() || part.size() > 9) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops without an error at the first character that is not a digit, so "1a" is
    // caught only by comparing end. It also accepts a minus sign, hence the separate test.
    if (ec != std::errc() || end != part.data() + part.size() || part[0] == '-' || part[0] == '+') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> SecurityClient::GetVersionWeight(std::string_view version) {
    std::array<std::int64_t, 3> parts{};
    std::size_t start = 0;
    for (int index = 0; index < 3; ++index) {
        std::size_t dot = version.find('.', start);
        // Only the last part may run to the end of the text, so "1.2" is refused.
        if (dot == std::string_view::npos && index < 2) {
            return std::nullopt;
        }
        std::string_view part = version.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        auto value = ReadPart(part);
        if (!value) {
            return std::nullopt;
        }
        parts[static_cast<std::size_t>(index)] = *value;
        start = dot == std::string_view::npos ? version.size() : dot + 1;
    }
    // Major 2, minor 5 and patch 13 give 20000513. Weights sort like versions while patch stays
    // below 100 and minor below 100000.
    return parts[MAJOR] * 10000000 + parts[MINOR] * 100 + parts[PATCH];
}

std::optional<std::string> SecurityClient::GetSecurityKey(const std::vector<SecretKey>& keys,
                                                          std::string_view appVersion) {
    auto appWeight = GetVersionWeight(appVersion);
    if (keys.empty() || !appWeight) {
        return std::nullopt;
    }
    // Every key version is checked first, because the loop below dereferences the weights without
    // testing them.
    for (const SecretKey& key : keys) {
        if (!GetVersionWeight(key.Version())) {
            return std::nullopt;
        }
    }
    std::size_t stop = 0;
    // Relies on keys sorted by rising version, as it stops at the first one newer than the app.
    // With keys 1.0.0, 1.2.0 and 2.0.0 and app 1.5.0, stop ends at 2 and the 1.2.0 key is
    // returned.
    while (stop < keys.size() && *GetVersionWeight(keys[stop].Version()) <= *appWeight) {
        ++stop;
    }
    // The app is older than the first key, so that key serves as the fallback.
    if (stop == 0) {
        return keys.front().Secret();
    }
    return keys[stop - 1].Secret();
}

std::optional<SecurityClient> SecurityClient::Create(const std::vector<SecretKey>& keys,
                                                     std::string_view appVersion,
                                                     SecurityScheme scheme, std::string& error) {
    if (keys.empty()) {
        error = "The list of secret keys is empty";
        return std::nullopt;
    }
    if (!GetVersionWeight(appVersion)) {
        error = "The app version '" + std::string(appVersion) + "' is not major.minor.patch";
        return std::nullopt;
    }
    for (const SecretKey& key : keys) {
        if (!GetVersionWeight(key.Version())) {
            error = "The secret key version '" + key.Version() + "' is not major.minor.patch";
            return std::nullopt;
        }
    }
    // The checks above match the cases in which GetSecurityKey returns nothing, so the dereference
    // has a value.
    return SecurityClient(*GetSecurityKey(keys, appVersion), std::move(scheme));
}

std::string SecurityClient::GetAesIv(std::string_view key, int position) {
    if (key.size() <= 15) {
        throw ArgumentError("Small text size!");
    }
    // The negative test has to come before the cast: -1 would turn into a huge unsigned number and
    // wrap round to 9 when IV_TAIL is added.
    if (position < 0 || static_cast<std::size_t>(position) + IV_TAIL > key.size()) {
        throw ArgumentError("The key is too short for the IV position");
    }
    std::string iv(key.substr(0, IV_HEAD));
    iv += key.substr(static_cast<std::size_t>(position), IV_TAIL);
    return iv;
}

std::string SecurityClient::Hash(std::string_view input) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
        throw std::runtime_error("SHA-1 failed");
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte goes first, so 0x3F becomes "3f"; the 20 bytes of SHA-1 give
        // 40 characters.
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0x0F];
    }
    return text;
}

std::string SecurityClient::GetIdentityHash(std::string_view deviceModel,
                                            std::string_view deviceId) {
    std::string text(deviceModel);
    text += deviceId;
    return Hash(text);
}

// Compares characters, not bytes, so a letter stored as two UTF-8 bytes counts once.
bool SecurityClient::ValidateVerificationCode(std::string_view code) {
    std::size_t characters = 0;
    for (char c : code) {
        // Count every byte that does not continue a UTF-8 sequence.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters == VERIFICATION_CODE_SIZE;
}

std::string SecurityClient::EncryptPassword(std::string_view password) const {
    std::string iv = GetAesIv(_key, _scheme.IvPosition);
    auto cipher = AesUtility::EncryptStringToBytes(password, AsBytes(_key), AsBytes(iv));
    return Base64::Encode(cipher);
}

std::optional<std::string> SecurityClient::DecryptPassword(std::string_view pf) const {
    auto cipher = Base64::Decode(pf);
    if (!cipher || cipher->empty()) {
        return std::nullopt;
    }
    // A standard exception from the IV or the decryption ends as no value here, whereas
    // EncryptPassword lets it reach its caller.
    try {
        std::string iv = GetAesIv(_key, _scheme.IvPosition);
        return AesUtility::DecryptStringFromBytes(*cipher, AsBytes(_key), AsBytes(iv));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string SecurityClient::GetSeed(std::string_view subject) const {
    // The pieces are joined without separators, and changing their order would change every seed.
    std::string text = _scheme.SignatureWord;
    text += subject;
    text += _scheme.SignatureNumber;
    text += _key;
    return Hash(text);
}

}  // namespace VelmoraID
