// The registration window: e-mail and nickname, passwords, the e-mailed code, completion.
#include <gtest/gtest.h>

#include "account/flows/UserProfile.h"
#include "account/net/SecurityClient.h"
#include "account/ui/RegistrationWindow.h"
#include "core/Log.h"
#include "game/account/AccountFixture.h"

namespace VelmoraID::testing {
namespace {

// Walks the registration window from its first form to completion by typing, pressing and stepping
// the world, then checks the visible form, the field messages and the requests recorded for each
// path. The helpers follow the window's own order: Metadata, then Passwords, then EnterCode, since
// a later form appears only once the one before it is accepted. A test scripts a reply with On
// before the press that needs it and reads the request back with SentTo. The outcome is read from
// UserProfile and from the number of OnAuthStateChanged calls.
const char* const CHECK = "/api/v1/auth/register-data";
const char* const CODE = "/api/v1/auth/verification-request";
const char* const REGISTER = "/api/v1/auth/register-account";
const std::string EMAIL = "new.player@mail.example";

class RegistrationTest : public AccountFixture {
  public:
    // A fatal failure here keeps the test body from running, so tests use window without checking
    // it for null. The window is looked up only after Registration() has been awaited.
    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Await(VelmoraIdentity::Registration()));
        window = OpenWindow<RegistrationWindow>("RegistrationCanvas");
        ASSERT_NE(window, nullptr);
    }

    // An empty result means the field shows no error, which lets the case tables write "" for a
    // field that must stay quiet.
    static std::string Shown(InputFieldWidget* field) {
        return field->HasError() ? field->ErrorMessage()->GetText() : std::string();
    }
    static bool IsShown(Form* form) { return form->GetGameObject().ActiveSelf(); }

    // Asserts nothing about the outcome, so it serves accepted, refused and invalid input alike.
    // The steps after the press give the reply time to arrive and be shown.
    void Metadata(const std::string& email, const std::string& nickname) {
        Type(window->EmailInputFieldWidget()->InputField(), email);
        Type(window->NicknameInputFieldWidget()->InputField(), nickname);
        window->ApplyMetadataLoadingWidget()->Button()->Press();
        Step(6);
    }
    void Passwords(const std::string& password, const std::string& repeat) {
        Type(window->PasswordInputFieldWidget()->InputField(), password);
        Type(window->RepeatPasswordInputFieldWidget()->InputField(), repeat);
        window->PasswordButton()->Press();
        Step(6);
    }
    // Scripts no replies of its own: the fixture's default answers carry the window past the first
    // two forms. One code request has been sent by the time this returns.
    void ToCodeForm() {
        Metadata(EMAIL, "NewPlayer");
        ASSERT_TRUE(IsShown(window->PasswordsForm()));
        Passwords("secret1", "secret1");
        ASSERT_TRUE(IsShown(window->VerificationCodeForm()));
    }
    // Only types, so a test can look at the accept button before anything is sent.
    void EnterCode(const std::string& code) {
        Type(window->VerificationCodeWidget()->VerificationCodeInputField(), code);
    }

    RegistrationWindow* window = nullptr;
};

// The refusal's code picks the field that shows the message, and the form stays usable after each
// one.
TEST_F(RegistrationTest, TheServiceRefusalsShowAtTheirField) {
    struct Case {
        const char* name;
        int code;
        std::string atEmail;
        std::string atNickname;
    };
    const Case cases[] = {
        {"e-mail in use", 110, "E-mail is taken", ""},
        {"nickname in use", 111, "", "Nickname is taken"},
        {"no field of its own", 115, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        On(CHECK, [&c](const nlohmann::json&) {
            // Code 115 also carries the nickname text, yet both fields must stay empty: the code
            // decides where a message goes, not its wording.
            return Refused(c.code, c.code == 110 ? "E-mail is taken" : "Nickname is taken");
        });
        Metadata(EMAIL, "NewPlayer");
        EXPECT_EQ(Shown(window->EmailInputFieldWidget()), c.atEmail);
        EXPECT_EQ(Shown(window->NicknameInputFieldWidget()), c.atNickname);
        EXPECT_TRUE(IsShown(window->UserMetadataForm()));
        EXPECT_TRUE(window->ApplyMetadataLoadingWidget()->Button()->IsInteractable());
        // Clears the messages so that the next case can't read an old one. Without it "E-mail is
        // taken" could linger into the 111 case, which expects nothing at the e-mail.
        window->EmailInputFieldWidget()->SetDefaultStatus();
        window->NicknameInputFieldWidget()->SetDefaultStatus();
    }
    auto sent = SentTo(CHECK);
    // The same e-mail and nickname went out three times, so an unchanged pair is not held back
    // here.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Body["mail"], EMAIL);
    EXPECT_EQ(sent[0].Body["login"], "NewPlayer");
}

TEST_F(RegistrationTest, BothFieldsAreCheckedBeforeAnythingIsSent) {
    window->ApplyMetadataLoadingWidget()->Button()->Press();
    Step(3);
    EXPECT_EQ(Shown(window->EmailInputFieldWidget()), "This field cannot be empty");
    EXPECT_EQ(Shown(window->NicknameInputFieldWidget()), "This field cannot be empty");
    // Typed over the earlier errors without a reset, so the new messages must replace the old.
    // Both fields are wrong again, and both must say so.
    Metadata("not an address", "ab");
    EXPECT_EQ(Shown(window->EmailInputFieldWidget()), "The e-mail does not meet the requirements");
    EXPECT_EQ(Shown(window->NicknameInputFieldWidget()),
              "The nickname does not meet the requirements");
    EXPECT_TRUE(SentTo(CHECK).empty());
}

TEST_F(RegistrationTest, ThePasswordStepAsksForACodeOnlyForAGoodRepeatedPassword) {
    Metadata(EMAIL, "NewPlayer");
    ASSERT_TRUE(IsShown(window->PasswordsForm()));
    struct Case {
        const char* name;
        std::string password;
        std::string repeat;
        std::string atPassword;
        std::string atRepeat;
    };
    // "secret1" passes later while "secrets", equally long, does not, so length alone is not the
    // rule. The last case fails both checks, which shows that a bad password does not stop the
    // comparison with the repeat.
    const Case cases[] = {
        {"a repeat one character off", "secret1", "secret2", "", "Passwords do not match"},
        {"six letters", "secrets", "secrets", "The password does not meet the requirements", ""},
        {"both wrong", "secrets", "secret", "The password does not meet the requirements",
         "Passwords do not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Passwords(c.password, c.repeat);
        EXPECT_EQ(Shown(window->PasswordInputFieldWidget()), c.atPassword);
        EXPECT_EQ(Shown(window->RepeatPasswordInputFieldWidget()), c.atRepeat);
        EXPECT_TRUE(IsShown(window->PasswordsForm()));
        window->PasswordInputFieldWidget()->SetDefaultStatus();
        window->RepeatPasswordInputFieldWidget()->SetDefaultStatus();
    }
    // Checked before the good pair is entered, so the single request counted below belongs to that
    // pair alone.
    EXPECT_TRUE(SentTo(CODE).empty());

    Passwords("secret1", "secret1");
    EXPECT_TRUE(IsShown(window->VerificationCodeForm()));
    ASSERT_EQ(SentTo(CODE).size(), 1u);
    EXPECT_EQ(SentTo(CODE)[0].Body["mail"], EMAIL);
    EXPECT_TRUE(window->TimerButtonWidget()->IsTimer());
}

TEST_F(RegistrationTest, FourCodesAtMostThenTheDeliveryProblemText) {
    ToCodeForm();
    auto* timer = window->TimerButtonWidget();
    // ToCodeForm already sent the first code, so the resends bring the total to 2, 3 and 4.
    for (int resend = 1; resend <= 3; ++resend) {
        SCOPED_TRACE(resend);
        EXPECT_FALSE(timer->Button()->Press());  // locked while counting down
        // Runs past the countdown, which unlocks the button for the next resend.
        world->Run(121.0, 0.25);
        ASSERT_TRUE(Press(timer->Button()));
        EXPECT_EQ(SentTo(CODE).size(), static_cast<std::size_t>(1 + resend));
    }
    // The countdown after the fourth code also has to end. The press is then accepted but sends
    // nothing, and the label changes instead.
    world->Run(121.0, 0.25);
    ASSERT_TRUE(Press(timer->Button()));
    EXPECT_EQ(SentTo(CODE).size(), 4u);
    const std::string problem =
        "Trouble delivering e-mails. Please contact support: help@test.invalid";
    auto* label =
        timer->Button()->GetGameObject().FindChild("Label")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(label->GetText(), problem);
    // Pressed again with no wait: the refused resend started no new countdown, and the text stays.
    ASSERT_TRUE(Press(timer->Button()));
    EXPECT_EQ(SentTo(CODE).size(), 4u);
    EXPECT_EQ(label->GetText(), problem);
}

TEST_F(RegistrationTest, AWrongCodeShowsItsLineAndTheRightOneSignsThePlayerIn) {
    int changes = 0;
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });
    ToCodeForm();
    auto* accept = window->AcceptVerificationCodeLoadingWidget()->Button();
    // The button follows the length of the code: four characters leave it off, five turn it on.
    EXPECT_FALSE(accept->IsInteractable());
    EnterCode("1234");
    EXPECT_FALSE(accept->IsInteractable());
    EnterCode("12345");
    EXPECT_TRUE(accept->IsInteractable());

    // One script serves both attempts: "12345" is refused and "55555" accepted.
    On(REGISTER, [](const nlohmann::json& body) {
        return body["code"] == "55555" ? Ok({{"result", "ok"}, {"atoken", "tok-new"}})
                                       : Refused(116, "Wrong code");
    });
    ASSERT_TRUE(Press(accept));
    // The window shows its own line here, not the service's "Wrong code".
    EXPECT_EQ(window->VerificationCodeError()->GetText(), "Incorrect verification code");
    EXPECT_TRUE(IsShown(window->VerificationCodeForm()));
    EXPECT_FALSE(UserProfile::IsAuthorized());
    EXPECT_TRUE(accept->IsInteractable());

    // Counted beforehand because earlier steps may have pinged too; only the one ping added by
    // signing in matters.
    const auto startPings = SentTo("/api/v1/auth/start").size();
    EnterCode("55555");
    ASSERT_TRUE(Press(accept));
    EXPECT_TRUE(IsShown(window->RegistrationCompletedForm()));
    ASSERT_TRUE(UserProfile::IsAuthorized());
    // The reply holds only a token, so the mail hash and nickname must come from what was typed on
    // the first form.
    EXPECT_EQ(UserProfile::MailHash(), SecurityClient::Hash(EMAIL));
    EXPECT_EQ(UserProfile::Nickname(), "NewPlayer");
    EXPECT_EQ(UserProfile::Token(), "tok-new");
    // One call in all, so the refused attempt announced nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(SentTo("/api/v1/auth/start").size(), startPings + 1);

    // The last request is the accepted one. It gathers the values of all three forms, and its pf
    // must differ from the typed password.
    auto sent = SentTo(REGISTER).back().Body;
    EXPECT_EQ(sent["login"], "NewPlayer");
    EXPECT_EQ(sent["mail"], EMAIL);
    EXPECT_EQ(sent["code"], "55555");
    EXPECT_EQ(sent["gmid"], 4242);
    EXPECT_EQ(sent["is_remember"], 1);
    EXPECT_NE(sent["pf"], "secret1");

    ASSERT_TRUE(Press(window->CloseRegistrationButton()));
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(RegistrationTest, ASuccessWithoutATokenSignsNobodyIn) {
    int changes = 0;
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });
    ToCodeForm();
    On(REGISTER, [](const nlohmann::json&) { return Ok({{"result", "ok"}}); });
    // Capture starts after the earlier forms, so the one expected line belongs to the final step.
    eng::LogCapture log;
    EnterCode("55555");
    auto* accept = window->AcceptVerificationCodeLoadingWidget()->Button();
    ASSERT_TRUE(Press(accept));
    EXPECT_FALSE(UserProfile::IsAuthorized());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(log.CountContaining("[Logger]: "), 1u);
    EXPECT_TRUE(IsShown(window->VerificationCodeForm()));
    EXPECT_TRUE(accept->IsInteractable());
}

TEST_F(RegistrationTest, AnAccountMadeAfterTheWindowClosedIsStillAnnounced) {
    int changes = 0;
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });
    ToCodeForm();
    On(REGISTER, [](const nlohmann::json&) {
        return Ok({{"result", "ok"}, {"atoken", "tok-new"}});
    });
    // Held before the press so that the reply can't arrive while the window is open. The order is
    // hold, send, close, release.
    transport->SetHold(true);
    EnterCode("55555");
    window->AcceptVerificationCodeLoadingWidget()->Button()->Press();
    Step(2);
    ASSERT_TRUE(Press(window->CloseWindowButton()));
    // Waits until the window is really gone before the reply is let through; otherwise the test
    // would not cover a late reply.
    ASSERT_TRUE(RunUntil([&] { return OpenWindowCount() == 0; }));
    transport->SetHold(false);
    ASSERT_TRUE(RunUntil([] { return UserProfile::IsAuthorized(); }));
    EXPECT_EQ(changes, 1);
}

TEST_F(RegistrationTest, AnUnreadableReplyIsLoggedAndTheFormRecovers) {
    // The result is a number where the other replies have a string, so the reply is valid JSON but
    // not a usable record.
    On(CHECK, [](const nlohmann::json&) { return Ok({{"result", 7}}); });
    eng::LogCapture log;
    Metadata(EMAIL, "NewPlayer");
    EXPECT_EQ(log.CountContaining("[Logger]: "), 1u);
    EXPECT_TRUE(IsShown(window->UserMetadataForm()));
    EXPECT_TRUE(window->ApplyMetadataLoadingWidget()->Button()->IsInteractable());
}

}  // namespace
}  // namespace VelmoraID::testing
