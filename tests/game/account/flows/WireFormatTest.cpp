// The request client over the engine's libcurl client against a loopback HTTP server: what goes
// on the wire and what every kind of reply becomes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackAccountServer.h"
#include "account/flows/AuthorizationModel.h"
#include "account/flows/RequestClient.h"
#include "account/net/FormEncoding.h"
#include "account/net/RequestErrorResult.h"
#include "account/ui/TechnicalWorkWindow.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "game/account/AccountFixture.h"
#include "platform/HttpClient.h"

namespace VelmoraID::testing {
namespace {

// Runs the account module over real sockets and checks both the bytes it sends and the results it
// makes of the replies. A test scripts replies by path on a loopback server, starts the module at
// that server's address, then sends a request through AuthorizationModel or RequestClient. Nothing
// completes by itself: RunReal steps frames until the awaited task or condition is done. The
// replies are then followed into the result, the log and the technical-work window.
const char* const LOGIN = "/api/v1/auth/login";

class WireFormatTest : public AccountFixture {
  public:
    void SetUp() override {
        AccountFixture::SetUp();
        // The client is added to the world as a system and made the module's transport before a
        // test initializes the module. Both receive a raw pointer, while the fixture keeps
        // ownership.
        http = std::make_unique<eng::HttpClient>();
        world->AddSystem(http.get());
        VelmoraIdentity::UseTransport(http.get());
    }

    // The network runs in real time: frames go on until the condition holds or 10 s passed.
    bool RunReal(const std::function<bool()>& condition) {
        // The steady clock keeps the limit true when the wall clock is changed. The condition is
        // tested before the deadline, so one that already holds returns without a frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool StartAt(const std::string& baseUrl) {
        // The address has to be in the settings before initialization starts, because the module
        // sends its start ping without being asked.
        eng::DeploymentSettings::Instance().Set("account.base_url", baseUrl);
        VelmoraIdentity::AutoInitialize();
        return RunReal([] { return VelmoraIdentity::IsInitialized(); });
    }

    RequestRawResult Send(const std::string& path) {
        // The body is the same for all callers, as the scripted server picks its reply by path.
        auto task = RequestClient::SendText(path, R"({"gmid":4242})");
        EXPECT_TRUE(RunReal([&] { return task.IsCompleted(); }));
        return ResultOf(task);
    }

    std::unique_ptr<eng::HttpClient> http;
};

TEST_F(WireFormatTest, BodiesAreFormEscapedJsonWithUnfilledStringsAsNull) {
    LoopbackAccountServer server;
    // Code 113 must come out as NickNotFound below.
    server.Script(LOGIN, {400, R"({"errorcode":113,"message":"No such player"})"});
    ASSERT_TRUE(StartAt(server.BaseUrl()));

    AuthorizationModel model(*VelmoraIdentity::ModuleContext());
    auto task = model.Login("Игрок 1+a@b", "secret1", true);
    ASSERT_TRUE(RunReal([&] { return task.IsCompleted(); }));
    auto result = ResultOf(task);
    ASSERT_TRUE(result.IsError);
    EXPECT_EQ(result.Error->errorcode, ErrorCode::NickNotFound);

    auto received = server.ReceivedAt(LOGIN);
    ASSERT_EQ(received.size(), 1u);
    const std::string& body = received[0].Body;
    EXPECT_EQ(received[0].ContentType, "application/x-www-form-urlencoded");
    // Braces, quotes, colons and commas are escaped; letters and digits are not; the Cyrillic
    // letters go as one escape per UTF-8 byte.
    EXPECT_EQ(body.rfind("%7b%22gmid%22%3a4242%2c%22gmver%22%3a%22", 0), 0u) << body;
    // The name contains an @ and still travels as login, so mail stays unfilled and is written as
    // null instead of being left out.
    EXPECT_NE(body.find("%22mail%22%3anull%2c"), std::string::npos) << body;
    // A space becomes %20 and a plus becomes %2b, so a form decoder that reads a bare plus as a
    // space still gets the name right.
    EXPECT_NE(body.find("%22login%22%3a%22%d0%98%d0%b3%d1%80%d0%be%d0%ba%201%2ba%40b%22"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.substr(body.size() - 3), "%7d");
    // With exceptions switched off, text that is not JSON parses to a discarded value instead of
    // throwing.
    auto json = nlohmann::json::parse(FormEncoding::Unescape(body).value_or(""), nullptr, false);
    EXPECT_EQ(json["login"], "Игрок 1+a@b");
    EXPECT_EQ(json["lang"], "en");
}

TEST_F(WireFormatTest, TheGuestStartPingCarriesZerosAndTheGameIdAsText) {
    LoopbackAccountServer server;
    ASSERT_TRUE(StartAt(server.BaseUrl()));
    // The ping leaves on its own after initialization, so the test waits until the server has it.
    ASSERT_TRUE(RunReal([&] { return !server.ReceivedAt("/api/v1/auth/start").empty(); }));
    const std::string body = server.ReceivedAt("/api/v1/auth/start")[0].Body;
    // Here gmid is the text "4242", unlike the number in the login body, and a guest's atoken is
    // the text "0".
    EXPECT_EQ(body.rfind("%7b%22atoken%22%3a%220%22%2c%22gmid%22%3a%224242%22%2c%22gmver%22", 0),
              0u)
        << body;
    // The closing %7d makes mhash the last field, again "0" for a guest.
    EXPECT_NE(body.find("%22mhash%22%3a%220%22%7d"), std::string::npos) << body;
}

TEST_F(WireFormatTest, EveryKindOfReplyBecomesItsResultWithItsWarning) {
    // 180 minutes east of UTC turns retry_after 1798135200, 18:00 UTC, into the 21:00 that the
    // notice shows. The override is global and is lifted at the end of the test.
    eng::DateTime::OverrideLocalOffset(180);
    // What the caller gets in place of a reply body that holds no readable error.
    const std::string clientError = R"({"errorcode":99,"message":"Client error!"})";
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool isError;
        std::string raw;      // empty: the reply body itself
        std::string warning;  // empty: none
        std::string notice;   // empty: no technical-work window
    };
    const Case cases[] = {
        {"success", 200, R"({"result":"ok"})", false, "", "", ""},
        {"refusal", 400, R"({"errorcode":114,"message":"Wrong password"})", true, "",
         "Wrong password", ""},
        {"maintenance", 400,
         R"({"errorcode":300,"message":"Down for maintenance","retry_after":1798135200})", true, "",
         "Down for maintenance", "Maintenance is under way until\n 24.12.2026 21:00:00"},
        {"unreadable-400", 400, "<html>nope</html>", true, clientError,
         "Response error code: 400 / message: <html>nope</html>", ""},
        {"server-error", 500, "boom", true, clientError, "Response error code: 500 / message: boom",
         ""},
    };
    LoopbackAccountServer server;
    for (const auto& c : cases) {
        // The case name doubles as the last part of the path, so each case has its own scripted
        // reply.
        server.Script(std::string("/api/v1/auth/") + c.name, {c.status, c.body});
    }
    ASSERT_TRUE(StartAt(server.BaseUrl()));
    auto* canvas = world->Find("VelmoraCore")->GetComponent<VelmoraIdentityCanvas>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        // The window opened by the maintenance case would still be showing when the two cases
        // after it expect none.
        canvas->HideTechnicalWork();
        RequestRawResult raw = Send(std::string("/api/v1/auth/") + c.name);
        EXPECT_EQ(raw.IsError, c.isError);
        // A readable body must arrive byte for byte; the two unreadable ones are replaced by the
        // client error.
        EXPECT_EQ(raw.RawData, c.raw.empty() ? c.body : c.raw);
        if (c.warning.empty()) {
            // A success may not log a warning of whatever text, while the other cases must log
            // their own exactly once.
            for (const auto& line : log.Lines()) {
                EXPECT_NE(line.Level, eng::LogLevel::Warning) << line.Text;
            }
        } else {
            EXPECT_EQ(log.Count(c.warning, eng::LogLevel::Warning), 1u);
        }
        EXPECT_EQ(canvas->IsTechnicalWorkShown(), !c.notice.empty());
        if (!c.notice.empty()) {
            EXPECT_EQ(canvas->TechnicalWorkScreen()->Content()->GetText(), c.notice);
        }
    }
    eng::DateTime::OverrideLocalOffset(std::nullopt);
}

TEST_F(WireFormatTest, ADroppedConnectionIsAClientError) {
    DroppingServer dropping;
    const std::string line = "Response error code: 0 / message: ";
    // Capturing begins before the start, so the failed start ping is counted as well.
    eng::LogCapture log;
    ASSERT_TRUE(StartAt(dropping.BaseUrl()));
    // The start ping fails first; the module goes on.
    ASSERT_TRUE(RunReal([&] { return log.Count(line, eng::LogLevel::Warning) == 1; }));
    RequestRawResult raw = Send(LOGIN);
    EXPECT_TRUE(raw.IsError);
    EXPECT_EQ(raw.RawData, R"({"errorcode":99,"message":"Client error!"})");
    EXPECT_EQ(log.Count(line, eng::LogLevel::Warning), 2u);
}

TEST_F(WireFormatTest, AMaintenanceReplyReachesTheWindowAsCode300) {
    LoopbackAccountServer server;
    server.Script(LOGIN, {400, R"({"errorcode":300,"message":"m","retry_after":0})"});
    ASSERT_TRUE(StartAt(server.BaseUrl()));
    AuthorizationModel model(*VelmoraIdentity::ModuleContext());
    auto task = model.Login("player_one", "secret1", true);
    ASSERT_TRUE(RunReal([&] { return task.IsCompleted(); }));
    auto result = ResultOf(task);
    ASSERT_TRUE(result.IsError);
    // The caller gets the refusal in its own result, and the window opens as well; one does not
    // replace the other. A retry_after of 0 does not keep it closed.
    EXPECT_EQ(result.Error->errorcode, ErrorCode::Maintenance);
    EXPECT_TRUE(
        world->Find("VelmoraCore")->GetComponent<VelmoraIdentityCanvas>()->IsTechnicalWorkShown());
}

}  // namespace
}  // namespace VelmoraID::testing
