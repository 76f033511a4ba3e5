#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BoardServer {

// The texts a player's Ed25519 key signs, and their checks (OpenSSL). A client builds the same
// bytes: each field on a line of its own after a fixed first line, no trailing line break.
class SubmissionSignature {
  public:
    static constexpr std::size_t PUBLIC_KEY_BYTES = 32;
    static constexpr std::size_t SIGNATURE_BYTES = 64;

    static std::string RegisterMessage(std::string_view name, std::string_view publicKeyHex);
    static std::string SubmitMessage(std::string_view playerId, std::string_view board,
                                     std::int64_t score, std::string_view replaySha256Hex,
                                     std::string_view nonce, std::int64_t time);

    static bool Verify(std::span<const std::uint8_t> publicKey, std::string_view message,
                       std::span<const std::uint8_t> signature);

    static std::string Sha256Hex(std::span<const std::uint8_t> bytes);
    static std::string Sha256Hex(std::string_view text);
    // For naming scripts to Redis (EVALSHA), nothing of trust.
    static std::string Sha1Hex(std::string_view text);
    static std::string Hex(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex);
    // The player's id: the first 16 bytes of the SHA-256 of the public key, in hex.
    static std::string PlayerId(std::span<const std::uint8_t> publicKey);
};

// An Ed25519 key pair for clients and tests.
class SigningKey {
  public:
    static std::optional<SigningKey> Generate();
    static std::optional<SigningKey> FromPrivate(std::span<const std::uint8_t> privateKey);

    std::vector<std::uint8_t> Sign(std::string_view message) const;
    const std::vector<std::uint8_t>& PublicKey() const { return _public; }
    const std::vector<std::uint8_t>& PrivateKey() const { return _private; }

  private:
    std::vector<std::uint8_t> _public;
    std::vector<std::uint8_t> _private;
};

}  // namespace BoardServer
