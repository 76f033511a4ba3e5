/*
 * Checks how deployment settings, stored as strings, become typed account settings. The tests
 * build a full or a broken set, load it for a client or a service, and look at the result or the
 * error text. Loading returns an optional, so a refused set has no value and the reasons arrive in
 * the caller's error string. Secret keys go through a parser of their own, and neither errors nor
 * log lines may show a secret.
 */
#include "account/net/AccountSettings.h"

#include <gtest/gtest.h>

#include "core/DeploymentSettings.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// A full set that loads for a client. The second secret key has spaces around it, which the loader
// must trim. Position 6 is the highest a 16-character key allows, since the IV rule reads ten
// characters from there: 6 + 10 = 16.
eng::DeploymentSettings Complete() {
    eng::DeploymentSettings settings;
    settings.Set(AccountSettings::BASE_URL, "https://id.example.test/");
    settings.Set(AccountSettings::GAME_ID, "12");
    settings.Set(AccountSettings::SECRET_KEYS, "1.0.0=0123456789abcdef; 1.2.0 = fedcba9876543210");
    settings.Set(AccountSettings::SIGNATURE_WORD, "Tests");
    settings.Set(AccountSettings::SIGNATURE_NUMBER, "007");
    settings.Set(AccountSettings::IV_POSITION, "6");
    return settings;
}

TEST(AccountSettings, LoadsEveryKey) {
    std::string error;
    auto loaded = AccountSettings::Load(Complete(), AccountSettings::Use::Client, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->BaseUrl, "https://id.example.test") << "the trailing slash is dropped";
    EXPECT_EQ(loaded->GameId, 12);
    // A wrong count ends the test here, because the next lines index the list.
    ASSERT_EQ(loaded->SecretKeys.size(), 2u);
    EXPECT_EQ(loaded->SecretKeys[1].Version(), "1.2.0");
    EXPECT_EQ(loaded->SecretKeys[1].Secret(), "fedcba9876543210");
    EXPECT_EQ(loaded->Scheme.SignatureWord, "Tests");
    EXPECT_EQ(loaded->Scheme.SignatureNumber, "007") << "leading zeros are part of the number";
    EXPECT_EQ(loaded->Scheme.IvPosition, 6);
    // Complete() sets no support address, so a missing optional entry reads as empty text and does
    // not fail the load.
    EXPECT_EQ(loaded->SupportEmail, "");
}

TEST(AccountSettings, BothSecretKeyForms) {
    std::string error;
    auto json = AccountSettings::ParseSecretKeys(
        R"([{"version":"1.0.0","secret":"a;b=c"},{"version":"2.0.0","secret":"d"}])", error);
    ASSERT_TRUE(json.has_value()) << error;
    EXPECT_EQ((*json)[0].Secret(), "a;b=c");
    // Splitting at ';' gives four pieces here, two of them empty. Empty pieces are skipped, so two
    // keys remain.
    auto list = AccountSettings::ParseSecretKeys("1.0.0=x=y;;2.0.0=z;", error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Secret(), "x=y") << "split at the first '='";
    // In order: no text, an empty JSON list, no '=', a two-part version, an empty secret, a JSON
    // entry without a secret, and broken JSON.
    for (const char* bad :
         {"", "[]", "1.0.0", "1.0=x", "1.0.0=", "[{\"version\":\"1.0.0\"}]", "[1"}) {
        EXPECT_FALSE(AccountSettings::ParseSecretKeys(bad, error).has_value()) << bad;
    }
}

TEST(AccountSettings, NamesEveryProblemAndNoSecret) {
    // Two required entries are left out and four are malformed. One load must report all six, so
    // it cannot stop at the first problem.
    eng::DeploymentSettings settings;
    settings.Set(AccountSettings::GAME_ID, "twelve");
    settings.Set(AccountSettings::SECRET_KEYS, "1.0=TOPSECRETVALUE");
    settings.Set(AccountSettings::SIGNATURE_WORD, "Glass1");
    settings.Set(AccountSettings::SIGNATURE_NUMBER, "42");
    std::string error;
    EXPECT_FALSE(AccountSettings::Load(settings, AccountSettings::Use::Client, error).has_value());
    for (const char* fragment :
         {"account.base_url", "account.game_id", "account.secret_keys", "account.signature_word",
          "account.signature_number", "account.iv_position"}) {
        EXPECT_NE(error.find(fragment), std::string::npos) << fragment << " in:\n" << error;
    }
    EXPECT_EQ(error.find("TOPSECRETVALUE"), std::string::npos);
}

TEST(AccountSettings, ServiceNeedsNoBaseUrlAndShortKeysOnlyWarn) {
    auto settings = Complete();
    // A client needs a usable address, so this one bad entry is enough to refuse an otherwise
    // complete set.
    settings.Set(AccountSettings::BASE_URL, "ftp://nope");
    std::string error;
    EXPECT_FALSE(AccountSettings::Load(settings, AccountSettings::Use::Client, error).has_value());

    eng::DeploymentSettings service;
    service.Set(AccountSettings::GAME_ID, "1");
    // Seven characters cannot fill a 16-byte IV, yet the load succeeds with a warning. The failure
    // comes later, when a password is encrypted.
    service.Set(AccountSettings::SECRET_KEYS, "1.0.0=tinykey");
    service.Set(AccountSettings::SIGNATURE_WORD, "Tests");
    service.Set(AccountSettings::SIGNATURE_NUMBER, "007");
    service.Set(AccountSettings::IV_POSITION, "6");
    eng::LogCapture log;
    auto loaded = AccountSettings::Load(service, AccountSettings::Use::Service, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_GE(log.CountContaining("too short for the IV rule"), 1u);
    EXPECT_EQ(log.CountContaining("tinykey"), 0u) << "the secret itself is never logged";
}

// The example file ships placeholders that load (so a fresh checkout starts), nothing real.
TEST(AccountSettings, ExampleFileLoads) {
    eng::DeploymentSettings settings;
    ASSERT_TRUE(settings.LoadFile(ACCOUNT_CONFIG_DIR "/deployment.example.json"));
    std::string error;
    EXPECT_TRUE(AccountSettings::Load(settings, AccountSettings::Use::Client, error).has_value())
        << error;
}

}  // namespace
}  // namespace VelmoraID
