/*
 * Checks signing and password encryption from the primitives up to a client built from settings.
 * Version weights choose a secret key, the key and a position give the IV, and AES in CBC mode
 * with padding and Base64 turns a password into text; seeds are SHA-1 over a word, the subject, a
 * number and the key. Fixed expected values are used throughout, so a change that is merely
 * consistent with itself still fails. The low-level functions throw on bad arguments, while
 * decoding and password decryption report bad input with an empty optional.
 */
#include "account/net/SecurityClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/net/AccountSettings.h"
#include "account/net/AesUtility.h"
#include "account/net/ArgumentError.h"
#include "account/net/Base64.h"
#include "core/DeploymentSettings.h"

namespace VelmoraID {
namespace {

using SecretKey = SecurityClient::SecretKey;

// Reads two digits at a time. A leftover single digit is dropped, and a pair that does not start
// with a hex digit makes std::stoi throw.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (auto b : bytes) {
        // High half first: 0xFB gives 'f' from 0xFB >> 4 and 'b' from 0xFB & 0x0F.
        text += HEX[b >> 4];
        text += HEX[b & 0x0F];
    }
    return text;
}

// The text rule the ArgumentError carries.
std::string ThrownText(const std::function<void()>& action) {
    // Catches by reference and handles ArgumentError alone; any other exception type passes
    // through and fails the test.
    try {
        action();
    } catch (const ArgumentError& e) {
        return e.what();
    }
    // A marker that differs from the expected messages, so a missing exception shows up as a text
    // mismatch.
    return "(nothing thrown)";
}

TEST(SecurityClient, VersionWeights) {
    struct Case {
        const char* Version;
        std::optional<std::int64_t> Weight;
    };
    // The weight is major * 10000000 + minor * 100 + patch, so 1.2.3 gives 10000000 + 200 + 3 =
    // 10000203. A fourth part is ignored. Fewer than three parts, an empty part, a sign or letters
    // give no weight.
    const Case cases[] = {
        {"1.2.3", 10000203},          {"0.1.0", 100},         {"1.0.0", 10000000},
        {"2.0.0", 20000000},          {"1.2.3.9", 10000203},  {"0.0.99", 99},
        {"1.2", std::nullopt},        {"1", std::nullopt},    {"", std::nullopt},
        {"1.x.0", std::nullopt},      {"1..0", std::nullopt}, {"-1.0.0", std::nullopt},
        {"1.0.0-beta", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityClient::GetVersionWeight(c.Version), c.Weight) << c.Version;
    }
}

TEST(SecurityClient, KeySelectionByAppVersion) {
    // The chosen key is the last one passed before a heavier entry stops the walk. For 1.1.5 the
    // weight 10000105 lies between 10000000 and 10000200, so the first key is used.
    const std::vector<SecretKey> keys = {{"1.0.0", "first"}, {"1.2.0", "second"}};
    struct Case {
        const char* AppVersion;
        const char* Key;
    };
    // The documented cases, plus the boundaries.
    const Case cases[] = {
        {"1.1.5", "first"}, {"1.2.0", "second"}, {"2.0.0", "second"},
        {"0.9.0", "first"}, {"1.0.0", "first"},  {"1.1.99", "first"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityClient::GetSecurityKey(keys, c.AppVersion), c.Key) << c.AppVersion;
    }
    // The list is walked as given, not sorted: the walk stops at the heavier first entry.
    const std::vector<SecretKey> unsorted = {{"2.0.0", "late"}, {"1.0.0", "early"}};
    // 2.0.0 is heavier than 1.5.0, so the walk ends at once and the first entry is the fallback.
    // With 3.0.0 neither entry is heavier, so the walk reaches the last one. The order of the
    // configured list therefore decides the result.
    EXPECT_EQ(SecurityClient::GetSecurityKey(unsorted, "1.5.0"), "late");
    EXPECT_EQ(SecurityClient::GetSecurityKey(unsorted, "3.0.0"), "early");

    std::string error;
    // Creation is refused for an empty key list, an app version without a weight, and a key
    // version without a weight.
    EXPECT_FALSE(SecurityClient::Create({}, "1.0.0", {}, error).has_value());
    EXPECT_FALSE(SecurityClient::Create(keys, "1.2", {}, error).has_value());
    EXPECT_FALSE(SecurityClient::Create({{"1.0", "x"}}, "1.0.0", {}, error).has_value());
    EXPECT_EQ(error.find("x"), std::string::npos) << "a secret must never appear in an error";
}

TEST(SecurityClient, IvRuleAndSmallTextSize) {
    // The IV is the first six characters plus ten from the given position: "tk-sec", then
    // "bcdefghijk" starting at index 11.
    EXPECT_EQ(SecurityClient::GetAesIv("tk-second-abcdefghijklmnopqrstuv", 11), "tk-secbcdefghijk");
    EXPECT_EQ(SecurityClient::GetAesIv("0123456789abcdef", 6), "0123456789abcdef");
    // At position 0 the ten characters would fit, but a text under 16 characters is refused first.
    EXPECT_EQ(ThrownText([] { SecurityClient::GetAesIv("0123456789abcde", 0); }),
              "Small text size!");
    EXPECT_EQ(ThrownText([] { SecurityClient::GetAesIv("", 0); }), "Small text size!");
    // Long enough for the rule's first test, too short for the second run at this position.
    EXPECT_NE(ThrownText([] { SecurityClient::GetAesIv("0123456789abcdef", 7); }),
              "(nothing thrown)");

    // A 15-character key loads but fails every password encryption.
    std::string error;
    // The short key is accepted here because the IV is derived when a password is encrypted, not
    // when the client is created.
    auto client =
        SecurityClient::Create({{"1.0.0", "0123456789abcde"}}, "1.0.0", {"Glass", "042", 0}, error);
    ASSERT_TRUE(client.has_value()) << error;
    EXPECT_EQ(ThrownText([&] { client->EncryptPassword("Secret12"); }), "Small text size!");
}

// NIST SP 800-38A F.2.1 and F.2.5 (CBC), plus the PKCS#7 block a full input gains.
TEST(AesUtility, KnownVectors) {
    const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    // The encrypt function takes text, so the bytes are copied into a string, which may hold any
    // byte value.
    const std::string plainText(plain.begin(), plain.end());
    struct Case {
        const char* Key;
        const char* Cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"
         "8cb82807230e1321d3fae00d18cc2012"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        const auto key = FromHex(c.Key);
        auto cipher = AesUtility::EncryptStringToBytes(plainText, key, iv);
        ASSERT_EQ(cipher.size(), 80u) << "64 bytes gain one whole padding block";
        // Compares just as much as the case lists. The 128-bit case includes the padding block, 80
        // bytes in all; the 256-bit case lists the first 64.
        EXPECT_EQ(ToHex(cipher).substr(0, std::string_view(c.Cipher).size()), c.Cipher);
        EXPECT_EQ(AesUtility::DecryptStringFromBytes(cipher, key, iv), plainText);
    }
    // Text keys and short texts, as the module uses them (vectors from the openssl tool).
    EXPECT_EQ(ToHex(AesUtility::EncryptStringToBytes("hello", AsBytes("0123456789abcdef"),
                                                     AsBytes("0123456789abcdef"))),
              "30e7cbb71cd9d18812e3ee5c3f294563");
    // A 24-character key selects AES-192, the size the cases above lack. The text already fills a
    // block, so padding adds another and the result is 32 bytes.
    EXPECT_EQ(
        ToHex(AesUtility::EncryptStringToBytes(
            "exactly16bytes!!", AsBytes("0123456789abcdefGHIJKLMN"), AsBytes("0123456789abcdef"))),
        "280815c3defc037d0e91e47b2649028ec609f10a0d2d3d494f01d096a66b9ddd");
}

TEST(AesUtility, ArgumentChecksInOrder) {
    const auto key = AsBytes("0123456789abcdef");
    const auto iv = AsBytes("0123456789abcdef");
    // Several arguments are empty at once, so the message shows which check runs first: text, then
    // key, then IV. Each following call repairs one argument to reach the next check.
    EXPECT_EQ(ThrownText([&] { AesUtility::EncryptStringToBytes("", {}, {}); }), "plainText");
    EXPECT_EQ(ThrownText([&] { AesUtility::EncryptStringToBytes("x", {}, {}); }), "Key");
    EXPECT_EQ(ThrownText([&] { AesUtility::EncryptStringToBytes("x", key, {}); }), "IV");
    const std::vector<std::uint8_t> cipher(16, 0);
    EXPECT_EQ(ThrownText([&] { AesUtility::DecryptStringFromBytes({}, {}, {}); }), "cipherText");
    EXPECT_EQ(ThrownText([&] { AesUtility::DecryptStringFromBytes(cipher, {}, {}); }), "Key");
    EXPECT_EQ(ThrownText([&] { AesUtility::DecryptStringFromBytes(cipher, key, {}); }), "IV");
    // A key that is present but five bytes long passes the empty check and must still be refused,
    // as AES takes 16, 24 or 32 bytes.
    EXPECT_THROW(AesUtility::EncryptStringToBytes("x", AsBytes("short"), iv),
                 std::invalid_argument);
    EXPECT_THROW(AesUtility::DecryptStringFromBytes(cipher, key, iv), std::runtime_error)
        << "sixteen zero bytes do not end in valid padding under this key";
}

TEST(SecurityClient, Sha1KnownVectors) {
    EXPECT_EQ(SecurityClient::Hash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(SecurityClient::Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(SecurityClient::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(SecurityClient::GetHash("Привет"), "2805ae8e7e12f182135f92fb90843bb1080d3be8");
    // The two parts are joined without a separator, so "a" with "bc" hashes the same as "ab" with
    // "c".
    EXPECT_EQ(SecurityClient::GetIdentityHash("a", "bc"), SecurityClient::Hash("abc"));
}

TEST(SecurityClient, VerificationCodeLength) {
    EXPECT_TRUE(SecurityClient::ValidateVerificationCode("12345"));
    EXPECT_TRUE(SecurityClient::ValidateVerificationCode("abcde"));
    // Five Cyrillic letters take ten bytes in UTF-8, so a byte count would refuse them.
    EXPECT_TRUE(SecurityClient::ValidateVerificationCode("ыыыыы")) << "characters, not bytes";
    EXPECT_FALSE(SecurityClient::ValidateVerificationCode("1234"));
    EXPECT_FALSE(SecurityClient::ValidateVerificationCode("123456"));
    EXPECT_FALSE(SecurityClient::ValidateVerificationCode(""));
}

TEST(Base64, StandardAlphabetWithPadding) {
    // The first three bytes split into the six-bit values 62, 63, 62, 63, which are the '+' and
    // '/' that tell this alphabet from the URL one. The text is 20 bytes long, two past a multiple
    // of three, so one '=' ends it.
    const std::string text = "\xfb\xff\xbf any carnal pleas";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(Base64::Encode(bytes), "+/+/IGFueSBjYXJuYWwgcGxlYXM=");
    EXPECT_EQ(Base64::Decode("+/+/IGFueSBjYXJuYWwgcGxlYXM="), bytes);
    EXPECT_EQ(Base64::Decode("TWE="), (std::vector<std::uint8_t>{'M', 'a'}));
    EXPECT_EQ(Base64::Decode(""), std::vector<std::uint8_t>{});
    // Covers missing padding, padding in the middle, text after padding, a character from the URL
    // alphabet, padding alone, and a trailing line break.
    for (const char* bad : {"TWE", "TW=E", "TWE=TWE=", "T-E=", "====", "TWE=\n"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

// The signature and the encrypted password as the service checks them: from the deployment
// settings of the test fixture alone, against values made with sha1sum and the openssl tool.
TEST(SecurityClient, SignatureAndPasswordFromDeploymentSettings) {
    eng::DeploymentSettings settings;
    ASSERT_TRUE(settings.LoadFile(ACCOUNT_TEST_FIXTURES "/deployment.test.json"));
    std::string error;
    auto account = AccountSettings::Load(settings, AccountSettings::Use::Client, error);
    ASSERT_TRUE(account.has_value()) << error;

    // App 1.2.0 selects the key listed for 1.0.0 ("tk-second-..."); 0.5.0 the one for 0.0.1.
    auto client = account->CreateSecurityClient("1.2.0", error);
    ASSERT_TRUE(client.has_value()) << error;
    // sha1("Glass" + subject + "042" + key)
    EXPECT_EQ(client->GetSeed("player@example.com"), "bc80997fe736ee95a4b158809ca95d40ed1bc60f");
    EXPECT_EQ(client->GetSeed("pilot_7"), "d2979ba80194f7d9303c854e7ce4e760885cf818");
    // 24 Base64 characters stand for one 16-byte block.
    EXPECT_EQ(client->EncryptPassword("Secret12"), "B1x72TEsZ+kaq9Py6bT7bd==");
    // The IV comes from the key and is not random, so the same password gives the same text each
    // time. The request tests rely on this.
    EXPECT_EQ(client->EncryptPassword("Secret12"), client->EncryptPassword("Secret12"));
    // Six two-byte letters and three digits make 15 bytes, which leaves one byte of padding in a
    // single block.
    EXPECT_EQ(client->EncryptPassword("Пароль123"), "fcfcUW9d6p79ruhpVab2wG==");
    EXPECT_EQ(client->DecryptPassword("fcfcUW9d6p79ruhpVab2wG=="), "Пароль123");
    EXPECT_FALSE(client->DecryptPassword("not base64").has_value());
    // Valid Base64 for sixteen zero bytes, which do not decrypt to valid padding. The AES function
    // throws for this, but the client turns it into an empty result.
    EXPECT_FALSE(client->DecryptPassword("AAAAAAAAAAAAAAAAAAAAAA==").has_value());
    EXPECT_EQ(ThrownText([&] { client->EncryptPassword(""); }), "plainText");

    auto older = account->CreateSecurityClient("0.5.0", error);
    ASSERT_TRUE(older.has_value()) << error;
    EXPECT_EQ(older->GetSeed("player@example.com"), "dba4f2ae66a1ebecd48dcc530f667c86484b5efc");
    // Written as "not equal to the password" rather than "no value", because a wrong key can by
    // chance give valid padding and so return meaningless text.
    EXPECT_FALSE(older->DecryptPassword("B1x72TEsZ+kaq9Py6bT7bd==") == "Secret12")
        << "another version's key does not read the password";
}

}  // namespace
}  // namespace VelmoraID
