#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoraID {

// The values of the signature scheme shared with the service. They are deployment
// settings (AccountSettings), never code.
struct SecurityScheme {
    std::string SignatureWord;    // the fixed word of 5 ASCII letters
    std::string SignatureNumber;  // the fixed number, 3 decimal digits, as text
    int IvPosition = 0;           // where the IV's second run of 10 key characters starts
};

// Request security: the encrypted password `pf`, the signature `seed`, the device
// identity `ident`. The key is chosen once, by the app's version, when the client is created.
// The chosen key lives in the instance that start-up keeps, not in a static; the pure
// operations stay static.
class SecurityClient {
  public:
    static constexpr int VERIFICATION_CODE_SIZE = 5;
    static constexpr int MAJOR = 0;
    static constexpr int MINOR = 1;
    static constexpr int PATCH = 2;

    // One request-security key and the app version from which it applies.
    class SecretKey {
      public:
        SecretKey(std::string version, std::string secret)
            : _version(std::move(version)), _secret(std::move(secret)) {}
        const std::string& Version() const { return _version; }
        const std::string& Secret() const { return _secret; }

      private:
        std::string _version;
        std::string _secret;
    };

    // Chooses the key for `appVersion` (GetSecurityKey). Fails, with a reason in `error` that
    // never contains a secret, for an empty list or a key or app version that is not
    // major.minor.patch. Every key's version is checked, not only those the walk reaches.
    static std::optional<SecurityClient> Create(const std::vector<SecretKey>& keys,
                                                std::string_view appVersion, SecurityScheme scheme,
                                                std::string& error);

    // major x 10000000 + minor x 100 + patch; parts after the third are ignored. Nothing when
    // the version has fewer than three parts or a part is not a plain decimal number.
    static std::optional<std::int64_t> GetVersionWeight(std::string_view version);

    // The walk over the list as given (not sorted): stop at the first entry heavier
    // than the app; use the entry before it, the first entry when the walk stops at once, the
    // last entry when it runs past the end. Nothing for an empty list or an unreadable version.
    static std::optional<std::string> GetSecurityKey(const std::vector<SecretKey>& keys,
                                                     std::string_view appVersion);

    // The 16-character IV: the key's first 6 characters, then 10 from `position` on. Throws
    // ArgumentError("Small text size!") for a key of 15 characters or fewer, and ArgumentError
    // when the key is too short for the second run. Keys are ASCII, so characters are bytes.
    static std::string GetAesIv(std::string_view key, int position);

    // SHA-1 of the UTF-8 bytes as 40 lower-case hex characters. GetHash is the same operation.
    static std::string Hash(std::string_view input);
    static std::string GetHash(std::string_view text) { return Hash(text); }

    // Hash of the device model name followed directly by the unique device identifier.
    static std::string GetIdentityHash(std::string_view deviceModel, std::string_view deviceId);

    // True exactly when the code is 5 characters long (Unicode characters, not bytes).
    static bool ValidateVerificationCode(std::string_view code);

    // Base64 of AES-CBC(password) with the chosen key and its IV; the same password gives the
    // same text every time. Throws ArgumentError: "Small text size!" for a short key,
    // "plainText" for an empty password.
    std::string EncryptPassword(std::string_view password) const;

    // The service side of EncryptPassword: nothing when `pf` is not Base64 of a cipher text that
    // decrypts with the chosen key. Never throws.
    std::optional<std::string> DecryptPassword(std::string_view pf) const;

    // Hash(word + subject + number + key): the request signature over a subject.
    std::string GetSeed(std::string_view subject) const;

  private:
    SecurityClient(std::string key, SecurityScheme scheme)
        : _key(std::move(key)), _scheme(std::move(scheme)) {}

    std::string _key;
    SecurityScheme _scheme;
};

}  // namespace VelmoraID
