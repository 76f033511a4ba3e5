#pragma once

#include <string>
#include <string_view>

namespace AccountServer {

// Salted password hashes for the store: PBKDF2-HMAC-SHA256 with a random 16-byte salt, written
// as "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Plus the other random values the
// service hands out.
class PasswordHasher {
  public:
    static std::string Hash(std::string_view password);
    // Compares in constant time; false for a stored text of the wrong form.
    static bool Verify(std::string_view password, std::string_view stored);

    // 32 random bytes as 64 hex characters: an access token.
    static std::string NewToken();
    // SHA-256 hex of a token: what the store keeps instead of the token.
    static std::string TokenHash(std::string_view token);
    // A uniformly random 5-digit code, "00000" to "99999".
    static std::string NewCode();
    // Constant-time equality of two texts (length is not hidden).
    static bool SameText(std::string_view a, std::string_view b);
};

}  // namespace AccountServer
