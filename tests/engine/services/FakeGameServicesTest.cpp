#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/FakeGameServices.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class FakeGameServicesTest : public testing::EngineFixture {};

// Statuses and Errors belong together by index: entry i of both comes from the same event.
struct SignInCase {
    const char* Name;
    bool Available;
    FakeGameServices::SignInOutcome Outcome;
    std::vector<AuthStatus> Statuses;
    std::vector<std::string> Errors;
    bool SignedInAfter;
};

// In the last row the outcome is Authenticated but Available is false, and availability wins.
const SignInCase SIGN_IN_CASES[] = {
    {"Authenticated",
     true,
     FakeGameServices::SignInOutcome::Authenticated,
     {AuthStatus::Authenticated},
     {""},
     true},
    {"Error",
     true,
     FakeGameServices::SignInOutcome::Error,
     {AuthStatus::NotAvailable},
     {"Sign-in failed"},
     false},
    {"AuthenticatingFirst",
     true,
     FakeGameServices::SignInOutcome::AuthenticatingFirst,
     {AuthStatus::Authenticating, AuthStatus::Authenticated},
     {"", ""},
     true},
    {"Unavailable",
     false,
     FakeGameServices::SignInOutcome::Authenticated,
     {AuthStatus::NotAvailable},
     {"Game services are not available"},
     false},
};

TEST_F(FakeGameServicesTest, SignInReportsTheScriptedStatusesLaterInOrder) {
    for (const SignInCase& c : SIGN_IN_CASES) {
        SCOPED_TRACE(c.Name);
        FakeGameServices services;
        services.Available = c.Available;
        services.SignInResult = c.Outcome;
        std::vector<AuthStatus> statuses;
        std::vector<std::string> errors;
        std::vector<bool> hadPlayer;
        services.OnAuthStatusChanged.Subscribe(
            [&](const AuthResult& result, const std::string& error) {
                statuses.push_back(result.Status);
                errors.push_back(error);
                hadPlayer.push_back(result.Player.has_value());
            });
        services.SignIn();
        // Nothing may be delivered inside SignIn itself, so a caller can rely on its own code
        // finishing first.
        EXPECT_TRUE(statuses.empty());
        // Four frames leave room for the longest case, which sends two events.
        Step(4);
        EXPECT_EQ(statuses, c.Statuses);
        EXPECT_EQ(errors, c.Errors);
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            // A player comes only with Authenticated; the Authenticating event before it has none.
            EXPECT_EQ(hadPlayer[i], statuses[i] == AuthStatus::Authenticated);
        }
        EXPECT_EQ(services.IsSignedIn(), c.SignedInAfter);
    }
}

// All three reports are made before a single Step, yet each gets its own answer, so the result is
// fixed when ReportScore is called. "offline" is still set for the third, but the missing sign-in
// takes precedence. Refused reports are recorded in Reports as well.
TEST_F(FakeGameServicesTest, ReportsAreRecordedAndAnsweredAsScripted) {
    FakeGameServices services;
    services.SignedIn = true;
    std::vector<std::string> answers;
    auto record = [&answers](bool ok, const std::string& error) {
        answers.push_back(ok ? "ok" : error);
    };
    services.ReportScore("Score", 120, record);
    services.ReportError = "offline";
    services.ReportScore("ScoreDaily", 80, record);
    services.SignedIn = false;
    services.ReportScore("Score", 5, record);
    Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "offline", "No player is signed in"}));
    EXPECT_EQ(services.Reports, (std::vector<FakeGameServices::ScoreReport>{
                                    {"Score", 120}, {"ScoreDaily", 80}, {"Score", 5}}));
}

}  // namespace
}  // namespace eng
