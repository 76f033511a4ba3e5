// The service in-process, fed requests built and signed by the module's own code: every field
// that names a person or an address refuses control, format and separator characters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AccountDatabase.h"
#include "AccountService.h"
#include "account/net/AccountSettings.h"
#include "account/net/RequestErrorResult.h"
#include "account/net/RequestFactory.h"
#include "account/net/RequestWire.h"
#include "account/net/SecurityClient.h"
#include "account/net/WebApiConfig.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"

namespace AccountServer {
namespace {

using VelmoraID::ErrorCode;
using VelmoraID::WebApiConfig;

constexpr const char* VERSION = "1.0.0";
const std::string IDENT(40, 'a');

// Client and service load their settings from the same deployment file, each for its own use, so
// requests signed by one can be read by the other. Each test gets its own in-memory database.
class NameRefusal : public ::testing::Test {
  protected:
    // A failed ASSERT here ends the setup, and the test body is then skipped, so it can use the
    // pointers unchecked.
    void SetUp() override {
        eng::DeploymentSettings deployment;
        ASSERT_TRUE(deployment.LoadFile(ACCOUNT_DEPLOYMENT));
        std::string error;
        auto client = VelmoraID::AccountSettings::Load(
            deployment, VelmoraID::AccountSettings::Use::Client, error);
        ASSERT_TRUE(client) << error;
        _client = std::move(*client);
        auto security = _client.CreateSecurityClient(VERSION, error);
        ASSERT_TRUE(security) << error;
        _security = std::make_unique<VelmoraID::SecurityClient>(std::move(*security));
        // The factory is built from the security client, which must therefore exist first.
        _requests =
            std::make_unique<VelmoraID::RequestFactory>(*_security, _client.GameId, VERSION);
        auto service = VelmoraID::AccountSettings::Load(
            deployment, VelmoraID::AccountSettings::Use::Service, error);
        ASSERT_TRUE(service) << error;
        _database = AccountDatabase::Open(":memory:", error);
        ASSERT_TRUE(_database) << error;
        // The last argument returns the same number on every call, so replies cannot vary with it
        // between runs.
        _service = std::make_unique<AccountService>(std::move(*service), *_database,
                                                    AccountService::Options{},
                                                    [] { return std::int64_t{1'800'000'000}; });
    }

    // Builds the body as a client would and passes it straight to the handler, so no network is
    // involved. The record type is a parameter because each endpoint takes its own.
    template <class Record>
    AccountService::Reply Send(std::string_view path, const Record& record) {
        return _service->Handle(path,
                                VelmoraID::RequestWire::Build(_client.BaseUrl, path, record).Body);
    }

    VelmoraID::AccountSettings _client;
    std::unique_ptr<VelmoraID::SecurityClient> _security;
    std::unique_ptr<VelmoraID::RequestFactory> _requests;
    // Declared before the service, which is built on it, so the service is destroyed first.
    std::unique_ptr<AccountDatabase> _database;
    std::unique_ptr<AccountService> _service;
};

// Ten request fields are each tried with fourteen character cases in two positions, making 280
// refusals, after one clean request per field.
TEST_F(NameRefusal, EveryFieldThatNamesSomeoneRefusesControlAndSeparatorCharacters) {
    const std::string mail = "pilot@example.com";
    const std::string nick = "pilot_7";
    // One request per field: the field's text in, the reply out; `Field` is how the refusal
    // names it.
    struct Field {
        // Appears only in the failure trace, to tell apart entries that share a field name.
        const char* Endpoint;
        const char* Field;
        // Accepted text that the bad characters are inserted into, so each refused value differs
        // from it by that insertion alone.
        std::string Clean;
        std::function<AccountService::Reply(const std::string&)> Send;
    };
    const auto& r = *_requests;
    const int game = _client.GameId;
    // Each sender varies one field and holds the others at clean values, so a refusal can be
    // traced to the field under test. The lambdas capture locals by reference, which works because
    // they are called within this test.
    const Field fields[] = {
        {"verification code", "e-mail", mail,
         [&](const std::string& t) {
             return Send(WebApiConfig::VERIFICATION_CODE, r.VerificationCode("en", t));
         }},
        {"check", "e-mail", mail,
         [&](const std::string& t) {
             return Send(WebApiConfig::CHECK_USER_META_DATA, r.CheckUserMetaData("en", nick, t));
         }},
        {"check", "nickname", nick,
         [&](const std::string& t) {
             return Send(WebApiConfig::CHECK_USER_META_DATA, r.CheckUserMetaData("en", t, mail));
         }},
        {"register", "e-mail", mail,
         [&](const std::string& t) {
             return Send(WebApiConfig::REGISTER,
                         r.RegisterAccount("en", nick, t, "Secret12", game, "12345", true, IDENT));
         }},
        {"register", "nickname", nick,
         [&](const std::string& t) {
             return Send(WebApiConfig::REGISTER,
                         r.RegisterAccount("en", t, mail, "Secret12", game, "12345", true, IDENT));
         }},
        // Sign-in sends what was typed as `mail` when it looks like an address, else as `login`.
        {"sign in by e-mail", "e-mail", mail,
         [&](const std::string& t) {
             // The record is built from a clean address and then overwritten, since a damaged one
             // might no longer look like an address and would be sent as `login`. The seed is
             // computed again from the text actually sent, to keep the two in step.
             auto record = r.Login("en", mail, "Secret12", true, IDENT);
             record.mail = t;
             record.seed = _security->GetSeed(t);
             return Send(WebApiConfig::LOGIN, record);
         }},
        {"sign in by nickname", "nickname", nick,
         [&](const std::string& t) {
             auto record = r.Login("en", nick, "Secret12", true, IDENT);
             record.login = t;
             record.seed = _security->GetSeed(t);
             return Send(WebApiConfig::LOGIN, record);
         }},
        {"recover", "typed login", nick,
         [&](const std::string& t) {
             return Send(WebApiConfig::RESTORE_PASSWORD, r.RestorePassword("en", t));
         }},
        {"recovery check", "typed login", nick,
         [&](const std::string& t) {
             return Send(WebApiConfig::RESTORE_PASSWORD_CHECK,
                         r.RestorePasswordCheck("en", t, "12345"));
         }},
        {"recovery update", "typed login", mail,
         [&](const std::string& t) {
             return Send(WebApiConfig::RESTORE_PASSWORD_UPDATE,
                         r.RestorePasswordUpdate("en", t, "Secret34", "12345"));
         }},
    };
    struct Character {
        // A std::string rather than a C string, because the U+0000 case must carry a real zero
        // character, which would otherwise end the text.
        std::string Text;
        const char* Named;  // as the refusal quotes it
    };
    // The CR LF entry expects only U+000D to be named: the refusal reports the first offending
    // character it meets.
    const Character characters[] = {
        {"\r\n", "U+000D, a control character"},
        {"\n", "U+000A, a control character"},
        {"\x1B", "U+001B, a control character"},
        {std::string(1, '\0'), "U+0000, a control character"},
        {"\x7F", "U+007F, a control character"},
        {"\u0085", "U+0085, a control character"},
        {"\u200B", "U+200B, a format character"},
        {"\u202E", "U+202E, a format character"},
        {"\uFEFF", "U+FEFF, a format character"},
        {"\u2028", "U+2028, a line separator"},
        {"\u2029", "U+2029, a paragraph separator"},
        {"\u00A0", "U+00A0, a space"},
        {"\u3000", "U+3000, a space"},
        {" ", "U+0020, a space"},
    };
    // Starts before the first request, as the counts at the end cover the clean requests and the
    // refused ones together.
    eng::LogCapture log;
    for (const Field& field : fields) {
        SCOPED_TRACE(std::string(field.Endpoint) + ", " + field.Field);
        // The clean text is not refused for its form, so the refusals below come from the
        // characters alone.
        const AccountService::Reply clean = field.Send(field.Clean);
        std::string unread;
        auto cleanError = VelmoraID::RequestErrorResult::Parse(clean.Body, unread);
        // A clean request may still fail for another reason, such as an account that does not
        // exist; only the format error counts against it here.
        EXPECT_TRUE(clean.Status == 200 ||
                    (cleanError && cleanError->errorcode != ErrorCode::UserdataFormatInvalid))
            << clean.Body;
        // For the nickname and a space, the two texts are "pil ot_7" and "pilot_7 ".
        for (const Character& character : characters) {
            // Inside the text, and at its end (where a nickname rule's "$" lets a line break by).
            for (const std::string& text :
                 {field.Clean.substr(0, 3) + character.Text + field.Clean.substr(3),
                  field.Clean + character.Text}) {
                SCOPED_TRACE(character.Named);
                const AccountService::Reply reply = field.Send(text);
                std::string error;
                auto refusal = VelmoraID::RequestErrorResult::Parse(reply.Body, error);
                // Fatal on purpose, since the lines below dereference the parsed refusal.
                ASSERT_TRUE(refusal) << reply.Body;
                EXPECT_EQ(reply.Status, 400);
                EXPECT_EQ(refusal->errorcode, ErrorCode::UserdataFormatInvalid);
                // The whole message is compared, for example "The e-mail holds U+000A, a control
                // character", so a wrong field name or a wrong character fails too.
                EXPECT_EQ(refusal->message,
                          std::string("The ") + field.Field + " holds " + character.Named);
            }
        }
    }
    // Only the clean address got a code, and a refusal's line keeps what was sent as escapes.
    EXPECT_EQ(log.CountContaining("Verification code for "), 1u);
    // Together with the total of one above, this shows that the single code went to the unaltered
    // address.
    EXPECT_EQ(log.CountContaining("Verification code for " + mail + ": "), 1u);
    // Four entries name their field "e-mail": verification code, check, register and sign-in. Each
    // sends this text once; the variant with the characters at the end gives a different line, and
    // the recovery requests log under "typed login".
    EXPECT_EQ(
        log.Count(
            "Refused the e-mail \"pil\\r\\not@example.com\": holds U+000D, a control character"),
        4u);
    // An override would turn the rest of the line around on a terminal.
    EXPECT_EQ(
        log.Count("Refused the nickname \"pil\\u202Eot_7\": holds U+202E, a format character"), 3u);
}

}  // namespace
}  // namespace AccountServer
