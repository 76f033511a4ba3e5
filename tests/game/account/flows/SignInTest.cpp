// The sign-in window and the sign-out, through the real windows and models.
#include <gtest/gtest.h>

#include "account/flows/UserProfile.h"
#include "account/net/AccountSettings.h"
#include "account/net/SecurityClient.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/TechnicalWorkWindow.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "game/account/AccountFixture.h"

namespace VelmoraID::testing {
namespace {

// Signs in through the window and out through VelmoraIdentity::Logout, then compares what was
// sent, what the player sees and what UserProfile holds. In the sign-in tests a reply is scripted
// with On, SignIn types a pair and presses the button, and the fields, FormUsable and SentTo give
// the result. An open window refuses to send an unchanged pair, so tests that repeat one login
// change the password on each pass. The sign-out test needs no window: it authorizes the profile
// directly and does so again before each case.
const char* const LOGIN = "/api/v1/auth/login";

class SignInTest : public AccountFixture {
  public:
    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_TRUE(Start());
        Open();
    }

    // Also called by tests that need a second window. It replaces the window pointer, so widgets
    // fetched from the earlier window should not be used afterwards.
    void Open() {
        ASSERT_TRUE(Await(VelmoraIdentity::Authorization()));
        window = OpenWindow<AuthorizationWindow>("AuthorizationCanvas");
        ASSERT_NE(window, nullptr);
    }

    // Typing replaces what a field held: after "player_one" the next login is expected to arrive
    // as exactly "Игрок". Nothing is asserted about the press, so the helper also suits input that
    // is refused on the device.
    void SignIn(const std::string& login, const std::string& password) {
        Type(window->EmailInputFieldWidget()->InputField(), login);
        Type(window->PasswordInputFieldWidget()->InputField(), password);
        window->LoginButtonWidget()->Button()->Press();
        Step(6);
    }

    // The sign-in form takes input again and the button is out of its waiting state.
    bool FormUsable() const {
        // All three must hold, since a button that can be pressed might still show its waiting
        // state. The e-mail field speaks for the inputs; the password field is not looked at.
        return window->LoginButtonWidget()->Button()->IsInteractable() &&
               !window->LoginButtonWidget()->IsWaiting() &&
               window->EmailInputFieldWidget()->InputField()->IsInteractable();
    }

    // Gives "" when the field has no error, the value the case tables use for a field that must
    // show nothing.
    std::string Shown(InputFieldWidget* field) const {
        return field->HasError() ? field->ErrorMessage()->GetText() : std::string();
    }

    // Builds a client from the deployment settings, so the expected seed and pf are computed
    // instead of written out. It is returned by value and does not depend on the local settings
    // object.
    static SecurityClient Security() {
        std::string error;
        auto settings = AccountSettings::Load(eng::DeploymentSettings::Instance(),
                                              AccountSettings::Use::Client, error);
        return *settings->CreateSecurityClient(VelmoraGame::Version(), error);
    }

    AuthorizationWindow* window = nullptr;
};

TEST_F(SignInTest, TheTypedLoginGoesAsMailOrLoginByTheEmailRule) {
    struct Case {
        std::string typed;
        bool isMail;
    };
    const Case cases[] = {{"player_one", false}, {"Игрок", false}, {"me@mail.example", true}};
    // A refusal keeps the sign-in form on screen for the next case; a success would switch to the
    // completion form.
    On(LOGIN, [](const nlohmann::json&) { return Refused(113, "No such player"); });
    const SecurityClient security = Security();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SignIn(c.typed, "secret1");
        // The list also holds the requests of earlier cases, so the last entry is the one to
        // check.
        auto sent = SentTo(LOGIN);
        ASSERT_FALSE(sent.empty());
        const auto& body = sent.back().Body;
        EXPECT_EQ(sent.back().ContentType, "application/x-www-form-urlencoded");
        if (c.isMail) {
            EXPECT_EQ(body["mail"], c.typed);
            // Exactly one of the two names carries the typed text and the other must be null. The
            // key itself has to be present, because body is const and nlohmann's const operator[]
            // does not add a missing key.
            EXPECT_TRUE(body["login"].is_null());
        } else {
            EXPECT_TRUE(body["mail"].is_null());
            EXPECT_EQ(body["login"], c.typed);
        }
        // The seed comes from the login as typed, whether it is an e-mail or a nickname. Comparing
        // with a separately built client works only while both calls give the same result for the
        // same input.
        EXPECT_EQ(body["seed"], security.GetSeed(c.typed));
        EXPECT_EQ(body["pf"], security.EncryptPassword("secret1"));
        EXPECT_EQ(body["gmid"], 4242);
        EXPECT_EQ(body["lang"], "en");
        EXPECT_EQ(body["is_remember"], 1);
        EXPECT_EQ(body["ident"].get<std::string>().size(), 40u);
    }
}

TEST_F(SignInTest, RefusalsShowAtTheirFieldAndTheFormBecomesUsableAgain) {
    struct Case {
        const char* name;
        std::function<eng::HttpResponse()> reply;
        std::string atLogin;
        std::string atPassword;
    };
    // Codes 112 and 113 belong to the login field and 114 to the password. Every other failure,
    // from an unlisted code to a lost connection, must leave both fields without a message and
    // still free the form.
    const Case cases[] = {
        {"mail not found", [] { return Refused(112, "Unknown e-mail"); }, "Unknown e-mail", ""},
        {"nickname not found", [] { return Refused(113, "Unknown nickname"); }, "Unknown nickname",
         ""},
        {"wrong password", [] { return Refused(114, "Wrong password"); }, "", "Wrong password"},
        {"a code without a field", [] { return Refused(101, "Invalid request"); }, "", ""},
        {"a 400 that is not an error record",
         [] {
             eng::HttpResponse r;
             r.StatusCode = 400;
             r.Body = "<html>bad gateway</html>";
             return r;
         },
         "", ""},
        {"a server error",
         [] {
             eng::HttpResponse r;
             r.StatusCode = 500;
             r.Body = "oops";
             return r;
         },
         "", ""},
        {"no connection",
         [] {
             eng::HttpResponse r;
             r.Error = eng::HttpError::ConnectionFailed;
             r.ErrorMessage = "refused";
             return r;
         },
         "", ""},
        {"a success reply that is not the record",
         [] {
             // Valid JSON with a success status, but an array where an object is expected.
             return Ok(nlohmann::json::array({1, 2}));
         },
         "", ""},
    };
    int attempt = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        On(LOGIN, [&c](const nlohmann::json&) { return c.reply(); });
        // A new password each time: an unchanged pair would be refused on the device.
        SignIn("player_one", "secret" + std::to_string(++attempt));
        // For a code with a field, the service's own text is shown unchanged.
        EXPECT_EQ(Shown(window->EmailInputFieldWidget()), c.atLogin);
        EXPECT_EQ(Shown(window->PasswordInputFieldWidget()), c.atPassword);
        EXPECT_TRUE(FormUsable());
        EXPECT_FALSE(UserProfile::IsAuthorized());
        // Back to the normal look for the next case.
        window->EmailInputFieldWidget()->SetDefaultStatus();
        window->PasswordInputFieldWidget()->SetDefaultStatus();
    }
}

TEST_F(SignInTest, TheSameLoginAndPasswordAreNotSentTwiceFromOneWindow) {
    On(LOGIN, [](const nlohmann::json&) { return Refused(114, "Wrong password"); });
    SignIn("player_one", "secret1");
    ASSERT_EQ(SentTo(LOGIN).size(), 1u);
    // Clears "Wrong password" so that the empty text checked below shows that the second press
    // added no message.
    window->PasswordInputFieldWidget()->SetDefaultStatus();

    // Pressing again unchanged: refused on the device, nothing shown, the button usable.
    window->LoginButtonWidget()->Button()->Press();
    Step(6);
    EXPECT_EQ(SentTo(LOGIN).size(), 1u);
    EXPECT_EQ(Shown(window->PasswordInputFieldWidget()), "");
    EXPECT_TRUE(FormUsable());

    // A changed password alone makes the pair new, which brings the count to 2.
    SignIn("player_one", "secret2");
    EXPECT_EQ(SentTo(LOGIN).size(), 2u);

    // A new window has a new model.
    ASSERT_TRUE(Await(VelmoraIdentity::Welcome()));
    Open();
    // This is the pair the old window sent last. A third request shows that the memory of it ends
    // with the window.
    SignIn("player_one", "secret2");
    EXPECT_EQ(SentTo(LOGIN).size(), 3u);
}

TEST_F(SignInTest, EmptyOrBrokenFieldsShowTheirMessagesAndSendNothing) {
    window->LoginButtonWidget()->Button()->Press();
    Step(3);
    EXPECT_EQ(Shown(window->EmailInputFieldWidget()), "This field cannot be empty");
    // Only a valid login lets the password field be checked.
    EXPECT_EQ(Shown(window->PasswordInputFieldWidget()), "");

    // The login is valid here, so the check moves on to the password.
    SignIn("player_one", "short");
    EXPECT_EQ(Shown(window->PasswordInputFieldWidget()),
              "The password does not meet the requirements");
    // Text that does not count as an e-mail is judged as a nickname, hence the nickname message
    // under the e-mail field.
    SignIn("a", "secret1");
    EXPECT_EQ(Shown(window->EmailInputFieldWidget()),
              "The nickname does not meet the requirements");
    // Covers all three presses above.
    EXPECT_TRUE(SentTo(LOGIN).empty());
}

TEST_F(SignInTest, ASignInStoresTheUserShowsTheConfirmationAndNeverLogsSecrets) {
    On(LOGIN, [](const nlohmann::json&) {
        return Ok(
            {{"result", "ok"}, {"atoken", "tok-7f3a"}, {"mhash", "m-hash"}, {"login", "Nick"}});
    });
    // Starts before the sign-in, so the password sent and the token received would both be caught
    // if they were logged.
    eng::LogCapture log;
    SignIn("me@mail.example", "secret1");
    ASSERT_TRUE(UserProfile::IsAuthorized());
    EXPECT_EQ(UserProfile::Token(), "tok-7f3a");
    // Hash and nickname are taken from the reply, not worked out from the typed e-mail as
    // registration does.
    EXPECT_EQ(UserProfile::MailHash(), "m-hash");
    EXPECT_EQ(UserProfile::Nickname(), "Nick");
    EXPECT_TRUE(window->AuthorizationCompleteForm()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->AuthorizationForm()->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.CountContaining("tok-7f3a"), 0u);
    EXPECT_EQ(log.CountContaining("secret1"), 0u);

    ASSERT_TRUE(Press(window->CloseRegistrationButton()));
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(SignInTest, AReplyArrivingAfterTheWindowClosedStillAnnouncesTheSignIn) {
    int changes = 0;
    // Listening before the window opens, as the account button does.
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });
    // SetUp has already opened one window; this one opens with the listener in place.
    Open();
    On(LOGIN, [](const nlohmann::json&) {
        return Ok(
            {{"result", "ok"}, {"atoken", "tok-late"}, {"mhash", "m-hash"}, {"login", "Nick"}});
    });
    // The hold must precede the press, or the reply could arrive before the window closes.
    transport->SetHold(true);
    Type(window->EmailInputFieldWidget()->InputField(), "me@mail.example");
    Type(window->PasswordInputFieldWidget()->InputField(), "secret1");
    window->LoginButtonWidget()->Button()->Press();
    Step(2);
    ASSERT_TRUE(Press(window->CloseWindowButton()));
    ASSERT_TRUE(RunUntil([&] { return OpenWindowCount() == 0; }));
    // Still signed out with the window gone, which shows that the reply has not been handled yet.
    EXPECT_FALSE(UserProfile::IsAuthorized());

    transport->SetHold(false);
    ASSERT_TRUE(RunUntil([] { return UserProfile::IsAuthorized(); }));
    EXPECT_EQ(UserProfile::Token(), "tok-late");
    EXPECT_EQ(changes, 1);
}

TEST_F(SignInTest, ASuccessThatDoesNotSayWhoSignedInSignsNobodyIn) {
    struct Case {
        const char* name;
        nlohmann::json reply;
    };
    // Each reply says "ok" but lacks the token, the mail hash or the login, and an empty mail hash
    // counts as a missing one.
    const Case cases[] = {
        {"only the result", {{"result", "ok"}}},
        {"no token", {{"result", "ok"}, {"mhash", "m-hash"}, {"login", "Nick"}}},
        {"empty mail hash",
         {{"result", "ok"}, {"atoken", "tok"}, {"mhash", ""}, {"login", "Nick"}}},
        {"no login", {{"result", "ok"}, {"atoken", "tok"}, {"mhash", "m-hash"}}},
    };
    int changes = 0;
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });
    Open();
    int attempt = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        On(LOGIN, [&c](const nlohmann::json&) { return Ok(c.reply); });
        // A fresh capture on each pass, so exactly one line is expected per case and not one for
        // the whole loop.
        eng::LogCapture log;
        // A new password each time: the same pair is not sent twice.
        SignIn("me@mail.example", "secret" + std::to_string(++attempt));
        EXPECT_FALSE(UserProfile::IsAuthorized());
        // Two of the replies do carry a token. It must not be kept when the rest is incomplete.
        EXPECT_EQ(UserProfile::Token(), "");
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(log.CountContaining("[Logger]: "), 1u);
        EXPECT_TRUE(window->AuthorizationForm()->GetGameObject().ActiveSelf());
        EXPECT_TRUE(FormUsable());
    }
}

TEST_F(SignInTest, MaintenanceShowsWhenItEndsInLocalTime) {
    // The offset is in minutes: 180 is three hours, so 18:00 UTC is shown as 21:00. Fixing it
    // keeps the expected text the same on every machine.
    eng::DateTime::OverrideLocalOffset(180);
    struct Case {
        const char* name;
        std::string body;
        std::string notice;
    };
    // 1798135200 is 2026-12-24 18:00:00 UTC.
    const Case cases[] = {
        {"with the end", R"({"errorcode":300,"message":"Maintenance","retry_after":1798135200})",
         "Maintenance is under way until\n 24.12.2026 21:00:00"},
        {"without the end", R"({"errorcode":300,"message":"Maintenance"})",
         "Maintenance is under way until\n 01.01.1970 03:00:00"},
        {"with an end that is not a number", R"({"errorcode":300,"retry_after":"soon"})",
         "Please try again later"},
    };
    // The notice belongs to this canvas, not to the sign-in window, which stays open and usable
    // beneath it.
    auto* canvas = world->Find("VelmoraCore")->GetComponent<VelmoraIdentityCanvas>();
    int attempt = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        On(LOGIN, [&c](const nlohmann::json&) {
            eng::HttpResponse r;
            r.StatusCode = 400;
            r.Body = c.body;
            return r;
        });
        SignIn("player_one", "secret" + std::to_string(++attempt));
        ASSERT_TRUE(canvas->IsTechnicalWorkShown());
        EXPECT_EQ(canvas->TechnicalWorkScreen()->Content()->GetText(), c.notice);
        EXPECT_TRUE(FormUsable());
        // Closed on each pass so that the next case has to show the notice anew.
        ASSERT_TRUE(Press(canvas->TechnicalWorkScreen()->OkButton()));
        EXPECT_FALSE(canvas->IsTechnicalWorkShown());
    }
    // Removes the override, which is static and would otherwise carry over into later tests in the
    // same process.
    eng::DateTime::OverrideLocalOffset(std::nullopt);
}

TEST_F(SignInTest, RequestsCarryTheLanguageThePlayerChose) {
    On(LOGIN, [](const nlohmann::json&) { return Refused(113, "No such player"); });
    int attempt = 0;
    // One window serves all four languages, so each request must pick up the current one. "en"
    // comes last, which makes the switch to "ru" below a real change for the labels.
    for (const char* language : {"ru", "ua", "kz", "en"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->SetCurrentLanguage(language));
        SignIn("player_one", "secret" + std::to_string(++attempt));
        EXPECT_EQ(SentTo(LOGIN).back().Body["lang"], language);
    }
    // The window's labels followed as well.
    ASSERT_TRUE(localization->SetCurrentLanguage("ru"));
    auto* heading = window->AuthorizationForm()->GetGameObject().FindChild("Heading");
    EXPECT_EQ(heading->GetComponent<eng::ui::Text>()->GetText(), "Авторизуйтесь в вашем аккаунте");
}

class SignOutTest : public AccountFixture {
  public:
    // Starts from a signed-in profile without going through a window.
    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_TRUE(Start());
        UserProfile::Authorize("m-hash", "Nick", "tok-1");
        VelmoraIdentity::OnAuthStateChanged.Subscribe([this] { ++changes; });
    }
    int changes = 0;
};

TEST_F(SignOutTest, OnlyAConfirmedSignOutTellsTheListeners) {
    struct Case {
        const char* name;
        std::function<eng::HttpResponse()> reply;
        // Kept apart from the number of announcements because the two can differ: a reply other
        // than "ok" clears the profile yet tells no listener.
        bool signedOut;
        int changes;
    };
    // A success reply of either kind signs the player out, but only "ok" is announced. A refusal
    // or a lost connection leaves the profile as it was.
    const Case cases[] = {
        {"confirmed",
         [] {
             return Ok({{"result", "ok"}});
         },
         true, 1},
        {"answered without ok",
         [] {
             return Ok({{"result", "later"}});
         },
         true, 0},
        {"refused", [] { return Refused(104, "Bad token"); }, false, 0},
        {"network down",
         [] {
             eng::HttpResponse r;
             r.Error = eng::HttpError::ConnectionFailed;
             return r;
         },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have cleared the profile, so it is filled again. The counter is reset
        // after that, which leaves only the sign-out to be counted.
        UserProfile::Authorize("m-hash", "Nick", "tok-1");
        changes = 0;
        On("/api/v1/auth/logout", [&c](const nlohmann::json&) { return c.reply(); });
        ASSERT_TRUE(Await(VelmoraIdentity::Logout()));
        EXPECT_EQ(!UserProfile::IsAuthorized(), c.signedOut);
        EXPECT_EQ(changes, c.changes);
        // The stored copy must agree with the profile in memory: gone after a sign-out, still
        // there after a failure.
        EXPECT_EQ(eng::SettingsStore::Instance().HasKey("UserProfile"), !c.signedOut);
        auto sent = SentTo("/api/v1/auth/logout");
        ASSERT_FALSE(sent.empty());
        // The request needs the token and hash as they were before the profile was cleared.
        EXPECT_EQ(sent.back().Body["atoken"], "tok-1");
        EXPECT_EQ(sent.back().Body["mhash"], "m-hash");
    }
}

}  // namespace
}  // namespace VelmoraID::testing
