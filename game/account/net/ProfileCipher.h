#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// Encryption at rest for the stored sign-in: AES-256-GCM under a device-bound key, with a fresh
// random nonce per seal. A sealed text is SEALED_PREFIX followed by Base64 of nonce, cipher
// text and tag, so it can never be mistaken for the plain JSON an earlier version stored.
class ProfileCipher {
  public:
    static constexpr std::size_t KEY_SIZE = 32;
    static constexpr std::size_t NONCE_SIZE = 12;
    static constexpr std::size_t TAG_SIZE = 16;
    static constexpr std::string_view SEALED_PREFIX = "vid1:";
    using Key = std::array<std::uint8_t, KEY_SIZE>;

    // `context` is authenticated with the text (the storage key), so a sealed value copied to
    // another key does not open. Nothing when the random source or the cipher fails.
    static std::optional<std::string> Seal(std::string_view plainText, const Key& key,
                                           std::string_view context);
    // Nothing for a text that is not sealed, is damaged, or was sealed under another key or
    // context. Never throws.
    static std::optional<std::string> Open(std::string_view sealed, const Key& key,
                                           std::string_view context);
    static bool IsSealed(std::string_view text);
};

}  // namespace VelmoraID
