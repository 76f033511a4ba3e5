// The account windows as a player meets them: the real program, headless on the virtual clock,
// against the development service over loopback HTTP. Registration with the e-mailed code,
// sign-out, sign-in by nickname, password recovery, and the sign-in kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Json.h"
#include "game/account/DevAccountServer.h"
#include "support/ScriptedProgram.h"
#include "support/TempDir.h"

namespace VelmoraID::testing {
namespace {

using eng::testing::ScriptedProgram;

const std::string ACCOUNT_BUTTON = "Canvas/MainMenu/Safe/AccountButton";
// The window prefixes end in a slash so that form and control names can be appended; the result
// must equal a path in the UI dump exactly.
const std::string WELCOME = "VelmoraCore/WelcomeCanvas/SafeArea/Card/";
const std::string REGISTRATION = "VelmoraCore/RegistrationCanvas/SafeArea/Card/";
const std::string SIGN_IN = "VelmoraCore/AuthorizationCanvas/SafeArea/Card/";
const std::string RESTORE = "VelmoraCore/RestorePasswordCanvas/SafeArea/Card/";

const std::string MAIL = "pilot@example.com";
const std::string NICKNAME = "pilot_7";
const std::string PASSWORD = "Secret12";
const std::string NEW_PASSWORD = "Fresh345";

// Network answers arrive on the real clock while frames run on the virtual one.
constexpr auto NETWORK_LIMIT = std::chrono::seconds(20);

// Also turns down the empty string that LoggedCode returns when no code appears. The unsigned char
// parameter keeps isdigit defined for bytes above 127.
bool IsCode(const std::string& code) {
    return code.size() == 5 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
}

class AccountBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::path(work.Path());
        shots = root / "shots";
        fs::create_directories(shots);
        fs::create_directories(root / "service");
        fs::create_directories(root / "data");
        server = std::make_unique<DevAccountServer>(ACCOUNT_SERVER_BINARY, ACCOUNT_DEPLOYMENT,
                                                    root / "service", std::vector<std::string>{});
        ASSERT_GT(server->Port(), 0) << "the development service did not report its port";

        std::ifstream in(ACCOUNT_DEPLOYMENT);
        std::stringstream text;
        text << in.rdbuf();
        auto settings = eng::json::Parse(text.str());
        ASSERT_TRUE(settings.has_value());
        (*settings)["account.base_url"] = "http://127.0.0.1:" + std::to_string(server->Port());
        std::ofstream(root / "deployment.json") << eng::json::Dump(*settings);
        // An age is stored, so the age gate lets the game start at once, and the menu tutorial
        // was seen, so it does not hold the menu's buttons under it.
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / "prefs.json")
            << R"({"user_age": 30, "LocalData": "{\"MenuTutorCompleted\":true}"})";
    }

    void TearDown() override {
        game.reset();
        // Kept for a person to look at when asked for; the test's own copies go with its folder.
        if (const char* keep = std::getenv("ACCOUNT_SHOTS_DIR"); keep != nullptr && *keep != 0) {
            // Copying is a convenience: errors land in ec and do not fail the test.
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy(shots, keep,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        }
    }

    void StartGame(const std::string& logName) {
        game.reset();
        game = std::make_unique<ScriptedProgram>(
            MERGEGLASS_BINARY,
            std::vector<std::string>{
                "--headless", "--virtual-time", "--data-dir", (root / "data").string(), "--config",
                (root / "deployment.json").string(), "--seed", "1", "--script", "-"},
            (root / logName).string());
    }

    // One command; true when the game answered "ok".
    bool Run(const std::string& command) {
        // Both failures are recorded here together with the command, so callers need only stop on
        // false.
        auto answer = game->Send(command);
        if (!answer) {
            ADD_FAILURE() << "no answer to `" << command << "`";
            return false;
        }
        if (!(*answer)["ok"].get<bool>()) {
            ADD_FAILURE() << "`" << command << "` failed: " << eng::json::Dump(*answer);
            return false;
        }
        return true;
    }

    eng::Json Ui() {
        auto answer = game->Send("dump ui");
        if (!answer || !answer->contains("data")) {
            ADD_FAILURE() << "no answer to `dump ui`";
            // An empty object lets the lookups below find nothing instead of failing on missing
            // keys; the test is already marked as failed.
            return eng::Json::object();
        }
        return (*answer)["data"];
    }

    // The result points into `ui`, so the caller must keep that dump alive while using it. Null
    // means that no button has this path.
    static const eng::Json* Button(const eng::Json& ui, const std::string& path) {
        if (!ui.contains("buttons")) {
            return nullptr;
        }
        for (const auto& button : ui["buttons"]) {
            if (button["path"] == path) {
                return &button;
            }
        }
        return nullptr;
    }

    // A label that is missing and one that is empty both come back as an empty string.
    static std::string LabelText(const eng::Json& ui, const std::string& path) {
        if (ui.contains("labels")) {
            for (const auto& label : ui["labels"]) {
                if (label["path"] == path) {
                    return label["text"].get<std::string>();
                }
            }
        }
        return {};
    }

    // Steps frames until the condition holds on the shown windows, or the real-time limit passes.
    template <typename Condition>
    bool WaitUntil(Condition condition, std::chrono::seconds limit = NETWORK_LIMIT) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // Each round takes a fresh dump, tests it, moves the game on and then pauses in real
            // time. Without the pause the virtual clock would race ahead while the reply is still
            // on its way. With 5 ms pauses, 20 seconds allow at most 4000 rounds.
            eng::Json ui = Ui();
            if (condition(ui)) {
                return true;
            }
            // A game that no longer answers ends the wait here instead of running into the limit.
            if (!Run("wait 100")) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // A button on screen at `path`; with `pressable`, one that takes taps.
    bool Shown(const std::string& path, bool pressable = true) {
        // The path must be listed and, when asked for, interactable in the same dump.
        bool shown = WaitUntil([&](const eng::Json& ui) {
            const eng::Json* button = Button(ui, path);
            return button != nullptr && (!pressable || (*button)["interactable"].get<bool>());
        });
        EXPECT_TRUE(shown) << path << " was not shown";
        return shown;
    }

    bool Gone(const std::string& path) {
        // A disabled button still counts as on screen. A failed dump also looks like a missing
        // button, but Ui has recorded a failure by then.
        bool gone = WaitUntil([&](const eng::Json& ui) { return Button(ui, path) == nullptr; });
        EXPECT_TRUE(gone) << path << " stayed on screen";
        return gone;
    }

    // The main menu's account button reads `label` ("Sign in" signed out, the nickname signed in).
    bool AccountButtonReads(const std::string& label) {
        // Keeps the label seen last for the failure message; a missing button counts as an empty
        // label.
        std::string last;
        bool reads = WaitUntil([&](const eng::Json& ui) {
            const eng::Json* button = Button(ui, ACCOUNT_BUTTON);
            last = button != nullptr ? (*button)["label"].get<std::string>() : "";
            return last == label;
        });
        EXPECT_TRUE(reads) << "the account button reads \"" << last << "\", not \"" << label
                           << "\"";
        return reads;
    }

    // The account button asks before it signs out; the answer signs out.
    bool SignOut(const std::string& shot = {}) {
        const std::string question = "SignOutQuestion/Veil/Card/";
        return Run("press " + ACCOUNT_BUTTON) && Shown(question + "SignOut") &&
               (shot.empty() || Shot(shot)) && Run("press " + question + "SignOut") &&
               Gone(question + "SignOut");
    }

    // The file names carry a running number, so a sorted folder shows the pictures in the order of
    // play.
    bool Shot(const std::string& name) { return Run("screenshot " + (shots / name).string()); }

    std::string Code(const std::string& prefix) {
        std::string code = server->LoggedCode(prefix + MAIL + ": ");
        EXPECT_TRUE(IsCode(code)) << "no five-digit code after \"" << prefix << "\" in the log";
        return code;
    }

    // From the main menu through the welcome window to the sign-in window.
    bool OpenSignIn() {
        // The chain stops at the first step that fails, so nothing is pressed in a window that did
        // not open.
        return Run("press " + ACCOUNT_BUTTON) && Shown(WELCOME + "LoginButton") &&
               Run("press " + WELCOME + "LoginButton") &&
               Shown(SIGN_IN + "AuthorizationForm/LoginButton");
    }

    // Fills in and submits the form, which must already be on screen, but does not wait for the
    // outcome: the same helper serves the accepted and the refused password.
    bool SignIn(const std::string& password) {
        const std::string form = SIGN_IN + "AuthorizationForm/";
        return Run("type " + form + "LoginField " + NICKNAME) &&
               Run("type " + form + "PasswordField " + password) &&
               Run("press " + form + "LoginButton");
    }

    eng::testing::TempDir work;
    fs::path root;
    fs::path shots;
    std::unique_ptr<DevAccountServer> server;
    std::unique_ptr<ScriptedProgram> game;
};

TEST_F(AccountBinaryTest, RegisterSignOutSignInRecoverThePasswordAndStaySignedInAfterRestart) {
    StartGame("game.log");
    ASSERT_TRUE(game->Started());
    ASSERT_TRUE(Run("expect-log 10000 Open MainMenu"));
    // Past the menu's fade-in, so the pictures show the menu as a player sees it.
    ASSERT_TRUE(Run("wait 1000"));
    // The button takes taps once the module has started and titled it.
    ASSERT_TRUE(AccountButtonReads("Sign in"));

    ASSERT_TRUE(Run("press " + ACCOUNT_BUTTON));
    ASSERT_TRUE(Shown(WELCOME + "RegistrationButton"));
    ASSERT_TRUE(Shown(WELCOME + "LoginButton"));
    ASSERT_TRUE(Shot("01-welcome.png"));

    // Registration: e-mail and nickname, the password twice, the e-mailed code.
    ASSERT_TRUE(Run("press " + WELCOME + "RegistrationButton"));
    const std::string details = REGISTRATION + "UserMetadataForm/";
    ASSERT_TRUE(Shown(details + "ApplyButton"));
    ASSERT_TRUE(Run("type " + details + "EmailField " + MAIL));
    ASSERT_TRUE(Run("type " + details + "NicknameField " + NICKNAME));
    ASSERT_TRUE(Shot("02-registration-details.png"));
    ASSERT_TRUE(Run("press " + details + "ApplyButton"));
    const std::string passwords = REGISTRATION + "PasswordsForm/";
    ASSERT_TRUE(Shown(passwords + "PasswordButton"));
    ASSERT_TRUE(Run("type " + passwords + "PasswordField " + PASSWORD));
    ASSERT_TRUE(Run("type " + passwords + "RepeatPasswordField " + PASSWORD));
    ASSERT_TRUE(Shot("03-registration-passwords.png"));
    ASSERT_TRUE(Run("press " + passwords + "PasswordButton"));
    const std::string code = REGISTRATION + "VerificationCodeForm/";
    // The code's button takes taps only once five digits are in.
    ASSERT_TRUE(Shown(code + "AcceptButton", false));
    const eng::Json waiting = Ui();
    ASSERT_FALSE((*Button(waiting, code + "AcceptButton"))["interactable"].get<bool>());
    const std::string verification = Code("Verification code for ");
    ASSERT_TRUE(IsCode(verification));
    ASSERT_TRUE(Run("type " + code + "VerificationCode " + verification));
    ASSERT_TRUE(Shown(code + "AcceptButton"));
    ASSERT_TRUE(Shot("04-registration-code.png"));
    ASSERT_TRUE(Run("press " + code + "AcceptButton"));
    ASSERT_TRUE(Shown(REGISTRATION + "RegistrationCompletedForm/OkButton"));
    ASSERT_TRUE(Shot("05-registration-done.png"));
    ASSERT_TRUE(Run("press " + REGISTRATION + "RegistrationCompletedForm/OkButton"));
    ASSERT_TRUE(Gone(REGISTRATION + "RegistrationCompletedForm/OkButton"));
    ASSERT_TRUE(AccountButtonReads(NICKNAME));
    ASSERT_TRUE(Shot("06-signed-in-menu.png"));

    // The account button signs out once asked; the nickname and password sign in again.
    ASSERT_TRUE(SignOut("06b-sign-out-question.png"));
    ASSERT_TRUE(AccountButtonReads("Sign in"));
    ASSERT_TRUE(OpenSignIn());
    ASSERT_TRUE(SignIn(PASSWORD));
    ASSERT_TRUE(Shot("07-sign-in.png"));
    ASSERT_TRUE(Shown(SIGN_IN + "AuthorizationCompleteForm/OkButton"));
    ASSERT_TRUE(Shot("08-sign-in-done.png"));
    ASSERT_TRUE(Run("press " + SIGN_IN + "AuthorizationCompleteForm/OkButton"));
    ASSERT_TRUE(AccountButtonReads(NICKNAME));

    // Recovery from the sign-in window: the nickname, the e-mailed code, a new password.
    ASSERT_TRUE(SignOut());
    ASSERT_TRUE(AccountButtonReads("Sign in"));
    ASSERT_TRUE(OpenSignIn());
    ASSERT_TRUE(Run("press " + SIGN_IN + "AuthorizationForm/GoToRestorePasswordButton"));
    const std::string request = RESTORE + "RestoreForm/";
    ASSERT_TRUE(Shown(request + "RestoreButton"));
    ASSERT_TRUE(Run("type " + request + "LoginField " + NICKNAME));
    ASSERT_TRUE(Shot("09-recovery-request.png"));
    ASSERT_TRUE(Run("press " + request + "RestoreButton"));
    const std::string recoveryCode = RESTORE + "VerificationCodeForm/";
    ASSERT_TRUE(Shown(recoveryCode + "AcceptButton", false));
    const std::string recovery = Code("Password recovery code for ");
    ASSERT_TRUE(IsCode(recovery));
    ASSERT_TRUE(Run("type " + recoveryCode + "VerificationCode " + recovery));
    ASSERT_TRUE(Shown(recoveryCode + "AcceptButton"));
    ASSERT_TRUE(Shot("10-recovery-code.png"));
    ASSERT_TRUE(Run("press " + recoveryCode + "AcceptButton"));
    const std::string fresh = RESTORE + "PasswordsForm/";
    ASSERT_TRUE(Shown(fresh + "ApplyButton"));
    ASSERT_TRUE(Run("type " + fresh + "PasswordField " + NEW_PASSWORD));
    ASSERT_TRUE(Run("type " + fresh + "RepeatPasswordField " + NEW_PASSWORD));
    ASSERT_TRUE(Shot("11-recovery-passwords.png"));
    ASSERT_TRUE(Run("press " + fresh + "ApplyButton"));
    ASSERT_TRUE(Shown(RESTORE + "RestoreCompleteForm/OkButton"));
    ASSERT_TRUE(Shot("12-recovery-done.png"));
    ASSERT_TRUE(Run("press " + RESTORE + "RestoreCompleteForm/OkButton"));
    ASSERT_TRUE(Gone(RESTORE + "RestoreCompleteForm/OkButton"));
    ASSERT_TRUE(AccountButtonReads("Sign in"));

    // The old password is refused under its field; the new one signs in.
    ASSERT_TRUE(OpenSignIn());
    ASSERT_TRUE(SignIn(PASSWORD));
    const std::string refusal = SIGN_IN + "AuthorizationForm/PasswordField/Error";
    EXPECT_TRUE(WaitUntil([&](const eng::Json& ui) { return !LabelText(ui, refusal).empty(); }))
        << "the old password was not refused";
    ASSERT_TRUE(Shot("13-sign-in-old-password.png"));
    ASSERT_TRUE(Shown(SIGN_IN + "AuthorizationForm/LoginButton"));
    ASSERT_TRUE(SignIn(NEW_PASSWORD));
    ASSERT_TRUE(Shown(SIGN_IN + "AuthorizationCompleteForm/OkButton"));
    ASSERT_TRUE(Run("press " + SIGN_IN + "AuthorizationCompleteForm/OkButton"));
    ASSERT_TRUE(AccountButtonReads(NICKNAME));
    ASSERT_TRUE(Run("quit"));
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(10)), 0);

    // A new run on the same data keeps the sign-in.
    StartGame("game-restart.log");
    ASSERT_TRUE(game->Started());
    ASSERT_TRUE(Run("expect-log 10000 Open MainMenu"));
    ASSERT_TRUE(Run("wait 1000"));
    ASSERT_TRUE(AccountButtonReads(NICKNAME));
    ASSERT_TRUE(Shot("14-restart-signed-in.png"));
    ASSERT_TRUE(Run("quit"));
    EXPECT_EQ(game->ExitCode(std::chrono::seconds(10)), 0);
}

}  // namespace
}  // namespace VelmoraID::testing
