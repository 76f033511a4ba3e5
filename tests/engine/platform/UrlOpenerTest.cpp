/*
 * Checks which addresses may leave the application for the system. A recording launcher stands in
 * for the real one, so nothing is opened, and each case compares the return value, the recorded
 * launches and the log. An accepted address is passed on once and silently; a refused one leaves a
 * single warning and no launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/Application.h"
#include "platform/UrlOpener.h"

namespace eng {
namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UrlOpener::SetLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
    }
    // The launcher is global and its lambda holds a pointer to this fixture, so it must be
    // replaced before the fixture is destroyed.
    void TearDown() override { UrlOpener::SetLauncher({}); }

    std::vector<std::string> launched;
};

struct UrlCase {
    const char* Url;
    bool Allowed;
};

TEST_F(UrlOpenerTest, OnlyWebMailAndStoreAddressesReachTheSystem) {
    const UrlCase cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"HTTP://example.com", true},
        {"https://user@example.com:8443/path#top", true},
        {"mailto:support@example.com?subject=Hello", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://apps.example.com/app/id123", true},
        {"", false},
        {"https://", false},
        {"https:/example.com", false},
        {"https://@example.com", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ssh://host", false},
        {"example.com", false},
        {"--help", false},
        {"-e https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf ~", false},
        {"https://example.com/;$(reboot)", true},  // one argument, no shell: harmless text
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.Url);
        launched.clear();
        // Created anew for each case, so the line counts below belong to one address.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.Url), c.Allowed);
        if (c.Allowed) {
            ASSERT_EQ(launched.size(), 1u);
            // The address has to arrive exactly as given, for example with "HTTP" still in
            // capitals.
            EXPECT_EQ(launched[0], c.Url);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_TRUE(launched.empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
        }
    }
    // The prefix alone is 20 characters, so the whole is 20 over the limit while its form is
    // otherwise valid.
    const std::string tooLong = "https://example.com/" + std::string(UrlOpener::MAX_LENGTH, 'a');
    EXPECT_FALSE(UrlOpener::Open(tooLong));
}

TEST_F(UrlOpenerTest, LauncherFailureIsReported) {
    // The address is one that passes the checks, so false can come only from the launcher's own
    // answer.
    UrlOpener::SetLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
}

}  // namespace
}  // namespace eng
