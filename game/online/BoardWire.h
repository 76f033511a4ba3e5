#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the board service reads from a client, byte for byte: the texts a player's key signs,
// digests, hex and base64. Each signed text is a fixed first line, then one field a line, with
// no line break at the end.
namespace BoardWire {

std::string RegisterMessage(std::string_view name, std::string_view publicKeyHex);
std::string SubmitMessage(std::string_view playerId, std::string_view board, std::int64_t score,
                          std::string_view replaySha256Hex, std::string_view nonce,
                          std::int64_t time);

std::string Sha256Hex(std::string_view bytes);
std::string Hex(const std::vector<std::uint8_t>& bytes);
std::string Base64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);
// A fresh nonce for a submission: 32 hex digits from the system's secure source.
std::string NewNonce();

}  // namespace BoardWire

// A player's Ed25519 key pair (OpenSSL).
class PlayerKey {
  public:
    static constexpr std::size_t PRIVATE_BYTES = 32;

    static std::optional<PlayerKey> Generate();
    static std::optional<PlayerKey> FromPrivate(const std::vector<std::uint8_t>& privateKey);

    // The signature in hex; empty when signing failed.
    std::string SignHex(std::string_view message) const;
    std::string PublicHex() const;
    // The service's id for this key: the first 16 bytes of the SHA-256 of the public key, hex.
    std::string PlayerId() const;
    const std::vector<std::uint8_t>& PrivateBytes() const { return _private; }

  private:
    std::vector<std::uint8_t> _public;
    std::vector<std::uint8_t> _private;
};
