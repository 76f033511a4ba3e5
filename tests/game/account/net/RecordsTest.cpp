/*
 * Checks the records sent to the account service and those read back from it. A factory built on a
 * test security client turns user input into request records, choosing fields, encrypting
 * passwords and signing one subject into the seed. Expected seeds and passwords are recomputed
 * with the same client, so these tests prove which value is signed, not that the cryptography is
 * right. Reply records are parsed from JSON text, and a refused text gives an empty optional plus
 * an error message.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/net/AccountSettings.h"
#include "account/net/ArgumentError.h"
#include "account/net/ReplyRecords.h"
#include "account/net/RequestFactory.h"
#include "account/net/RequestRecords.h"
#include "account/net/SecurityClient.h"
#include "account/net/TechErrorResult.h"

namespace VelmoraID {
namespace {

// Test-only values: a 16-character key whose IV is the key itself (position 6).
SecurityClient TestClient() {
    std::string error;
    // The braces hold the key list, the app version and then the signature word, signature number
    // and IV position. With position 6 the IV is characters 0 to 5 followed by characters 6 to 15,
    // which is the whole key.
    auto client = SecurityClient::Create({{"1.0.0", "0123456789abcdef"}}, "1.0.0",
                                         {"Tests", "007", 6}, error);
    EXPECT_TRUE(client.has_value()) << error;
    return *client;
}

// Gives each test its own client and factory, so no state carries over between tests.
class RequestFactoryTest : public ::testing::Test {
  protected:
    // Must stay declared before Factory: members are initialised in declaration order, and Factory
    // is built from this client.
    SecurityClient Client = TestClient();
    // The 7 and "1.0.0" come back as gmid and gmver in the bodies below.
    RequestFactory Factory{Client, 7, "1.0.0"};
    const std::string Ident = SecurityClient::GetIdentityHash("Pixel 8", "device-1");
};

// A nickname goes in `login` with `mail` null; an e-mail address the other way round.
TEST_F(RequestFactoryTest, LoginChoosesMailOrLoginByTheEmailRule) {
    auto byNick = Factory.Login("en", "pilot_7", "Secret12", true, Ident);
    EXPECT_FALSE(byNick.mail.has_value());
    EXPECT_EQ(byNick.login, "pilot_7");
    // The seed signs whichever name the user typed, here the nickname.
    EXPECT_EQ(byNick.seed, Client.GetSeed("pilot_7"));
    // Comparing the full text also fixes the key order, the explicit null for the unused field,
    // and the flag written as 1 rather than true. The password can be recomputed because
    // encrypting the same text twice gives the same result.
    EXPECT_EQ(byNick.ToJsonText(), R"({"gmid":7,"gmver":"1.0.0","seed":")" +
                                       Client.GetSeed("pilot_7") +
                                       R"(","lang":"en","mail":null,"login":"pilot_7","pf":")" +
                                       Client.EncryptPassword("Secret12") + R"(","ident":")" +
                                       Ident + R"(","is_remember":1})");

    auto byMail = Factory.Login("ru", "pilot@example.com", "Secret12", true, Ident);
    EXPECT_EQ(byMail.mail, "pilot@example.com");
    EXPECT_FALSE(byMail.login.has_value());
    EXPECT_NE(byMail.ToJsonText().find(R"("mail":"pilot@example.com","login":null)"),
              std::string::npos);
    // An empty password cannot be encrypted, and the factory lets that error reach the caller.
    EXPECT_THROW(Factory.Login("en", "pilot_7", "", true, Ident), ArgumentError);
}

TEST_F(RequestFactoryTest, RecoveryCarriesEntryAndTheChosenField) {
    auto byMail = Factory.RestorePassword("en", "pilot@example.com");
    EXPECT_EQ(byMail.mail, "pilot@example.com");
    EXPECT_FALSE(byMail.login.has_value());
    // The typed text is repeated in entry, whichever of the two fields was chosen.
    EXPECT_EQ(byMail.entry, "pilot@example.com");
    auto byNick = Factory.RestorePassword("en", "pilot_7");
    EXPECT_FALSE(byNick.mail.has_value());
    EXPECT_EQ(byNick.login, "pilot_7");
    EXPECT_EQ(byNick.seed, Client.GetSeed("pilot_7"));
    auto update = Factory.RestorePasswordUpdate("en", "pilot_7", "NewPass1", "01234");
    // Decrypting shows that pf carries the new password in encrypted form, not the seed or the old
    // text.
    EXPECT_EQ(Client.DecryptPassword(update.pf), "NewPass1");
    // The code stays text, so its leading zero survives.
    EXPECT_EQ(update.code, "01234");
}

TEST_F(RequestFactoryTest, SubjectsOfTheSignatures) {
    // When a request has both a nickname and an address, the address is the signed subject.
    EXPECT_EQ(Factory.CheckUserMetaData("en", "pilot_7", "a@b.cd").seed, Client.GetSeed("a@b.cd"));
    EXPECT_EQ(Factory.VerificationCode("en", "a@b.cd").seed, Client.GetSeed("a@b.cd"));
    auto reg =
        Factory.RegisterAccount("en", "pilot_7", "a@b.cd", "Secret12", 9, "12345", true, Ident);
    // Registration signs the address too, although the nickname is also given.
    EXPECT_EQ(reg.seed, Client.GetSeed("a@b.cd"));
    EXPECT_EQ(reg.gmid, 9) << "the registration model passes the game id in";
    EXPECT_EQ(Factory.RestorePasswordCheck("en", "pilot_7", "12345").seed,
              Client.GetSeed("pilot_7"));
    // Once logged in, requests are signed over the mail hash instead of a typed name.
    EXPECT_EQ(Factory.Logout("tok", Ident, "mh").seed, Client.GetSeed("mh"));
    EXPECT_EQ(Factory.Ping("tok", "mh", std::nullopt).seed, Client.GetSeed("mh"));
}

TEST_F(RequestFactoryTest, PingBodies) {
    // A guest's start ping: "0" and "0", and gmid as a quoted string.
    EXPECT_EQ(Factory.StartPing(std::nullopt, std::nullopt).ToJsonText(),
              R"({"atoken":"0","gmid":"7","gmver":"1.0.0","mhash":"0"})");
    EXPECT_EQ(Factory.StartPing("tok", "mh").ToJsonText(),
              R"({"atoken":"tok","gmid":"7","gmver":"1.0.0","mhash":"mh"})");
    // With no data the key is still written, as null; it is not dropped from the body.
    auto ping = Factory.Ping("tok", "mh", std::nullopt);
    EXPECT_NE(ping.ToJsonText().find(R"("atoken":"tok","data":null)"), std::string::npos);
    auto withData = Factory.Ping("tok", "mh", StringMap{{"level", "12"}});
    EXPECT_NE(withData.ToJsonText().find(R"("data":{"level":"12"})"), std::string::npos);
}

TEST(RequestRecords, ReadBackWhatTheyWrite) {
    // Filled by hand rather than by the factory, so writing and reading are tested without any
    // encryption. The Cyrillic login and the code with leading zeros are values a careless
    // conversion would change.
    RegisterAccountData record;
    record.gmid = 3;
    record.gmver = "1.0.0";
    record.seed = "s";
    record.lang = "kz";
    record.login = "Иван";
    record.mail = "i@v.an";
    record.pf = "p";
    record.ident = "i";
    record.code = "00042";
    std::string error;
    EXPECT_EQ(RegisterAccountData::Parse(record.ToJsonText(), error), record);
    // Three refusals: a quoted number where a bare one is required, 256 where the largest one-byte
    // value is 255, and 3000000000, which is above the signed 32-bit maximum of 2147483647.
    EXPECT_FALSE(RegisterAccountData::Parse(R"({"gmid":"3"})", error).has_value());
    EXPECT_FALSE(RegisterAccountData::Parse(R"({"is_remember":256})", error).has_value());
    EXPECT_FALSE(RegisterAccountData::Parse(R"({"gmid":3000000000})", error).has_value());
}

// An empty Expected means the text must be refused.
struct ReplyCase {
    const char* Text;
    std::optional<PingResult> Expected;
};

// Reply reading: missing keys keep defaults, null strings read empty, wrong types fail.
TEST(ReplyRecords, ReadingRules) {
    const ReplyCase cases[] = {
        {R"({"data":{"a":"1"},"result":"ok","user":true})",
         PingResult{StringMap{{"a", "1"}}, "ok", true}},
        {R"({"result":"ok"})", PingResult{std::nullopt, "ok", false}},
        {R"({"data":null,"result":null})", PingResult{std::nullopt, "", false}},
        {R"({"data":{"a":null},"extra":[1,2]})", PingResult{StringMap{{"a", ""}}, "", false}},
        {R"({"data":{"a":1}})", std::nullopt},
        {R"({"data":"x"})", std::nullopt},
        {R"({"user":"true"})", std::nullopt},
        {R"({"result":5})", std::nullopt},
        {"[]", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {R"({"result":"ok")", std::nullopt},
    };
    for (const auto& c : cases) {
        // Declared inside the loop because the check below needs it empty at the start of each
        // case: an error text must be present exactly when parsing fails.
        std::string error;
        auto parsed = PingResult::Parse(c.Text, error);
        EXPECT_EQ(parsed, c.Expected) << c.Text;
        EXPECT_EQ(parsed.has_value(), error.empty()) << c.Text;
    }
    std::string error;
    auto login =
        AccountLoginResult::Parse(R"({"result":"ok","atoken":"t","mhash":"m","login":"n"})", error);
    EXPECT_EQ(login, (AccountLoginResult{"ok", "t", "m", "n"}));
    EXPECT_EQ(AccountResult::Parse(R"({"result":"ok","atoken":"t"})", error),
              (AccountResult{"ok", "t"}));
    // An empty object is valid and equals a default record, so no key is mandatory here.
    EXPECT_EQ(RequestOkResult::Parse(R"({})", error), RequestOkResult{});
    auto tech = TechErrorResult::Parse(R"({"errorcode":300,"message":"m","retry_after":5})", error);
    ASSERT_TRUE(tech.has_value());
    EXPECT_EQ(tech->retry_after, 5);
}

}  // namespace
}  // namespace VelmoraID
