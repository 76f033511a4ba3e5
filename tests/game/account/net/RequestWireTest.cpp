/*
 * Follows one request over the wire and back: building the HTTP request from a record, mapping the
 * HTTP reply to a raw result, then reading that raw result into a typed context. Mapping sorts
 * replies into success, a service error record, or a generic client error, and logs a warning for
 * each of the failures. The raw result carries an error flag beside the JSON text, and the reader
 * uses that flag to decide which record type to parse.
 */
#include "account/net/RequestWire.h"

#include <gtest/gtest.h>

#include "account/net/ReplyRecords.h"
#include "account/net/RequestRecords.h"
#include "account/net/WebApiConfig.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// The text put in place of any failed reply that is not a readable error record. It is compared
// byte for byte, so key order and spacing count.
constexpr const char* CLIENT_ERROR_JSON = R"({"errorcode":99,"message":"Client error!"})";

// One reply with everything it must cause: the raw result, the maintenance flag and the log
// output.
struct ReplyCase {
    const char* Name;
    eng::HttpResponse Reply;
    RequestRawResult Expected;
    bool Maintenance;
    std::vector<std::string> Warnings;  // exactly these warning lines, in order
};

// Each status case with its warning lines.
TEST(RequestWire, MapsEveryReplyCase) {
    // Two error records that differ in their code: 110 is an ordinary refusal, while 300 also
    // raises the maintenance flag. Both texts must pass through unchanged, so that the later
    // reader sees the service's own code and message.
    const std::string error110 = R"({"errorcode":110,"message":"Mail is used"})";
    const std::string maintenance =
        R"({"errorcode":300,"message":"Technical work","retry_after":1767225600})";
    const ReplyCase cases[] = {
        {"200", {200, R"({"result":"ok"})"}, {false, R"({"result":"ok"})"}, false, {}},
        {"204 counts as success", {204, ""}, {false, ""}, false, {}},
        {"400 with an error record", {400, error110}, {true, error110}, false, {"Mail is used"}},
        {"400 maintenance", {400, maintenance}, {true, maintenance}, true, {"Technical work"}},
        {"400 error record without message",
         {400, R"({"errorcode":116})"},
         {true, R"({"errorcode":116})"},
         false,
         {""}},
        // Our decision for a 400 that is not an error record: client error 99, like any failure.
        {"400 not an error record",
         {400, "<html>Bad Request</html>"},
         {true, CLIENT_ERROR_JSON},
         false,
         {"Response error code: 400 / message: <html>Bad Request</html>"}},
        {"400 wrong field type",
         {400, R"({"errorcode":"300"})"},
         {true, CLIENT_ERROR_JSON},
         false,
         {R"(Response error code: 400 / message: {"errorcode":"300"})"}},
        {"500",
         {500, "Internal Server Error"},
         {true, CLIENT_ERROR_JSON},
         false,
         {"Response error code: 500 / message: Internal Server Error"}},
        {"404",
         {404, ""},
         {true, CLIENT_ERROR_JSON},
         false,
         {"Response error code: 404 / message: "}},
        {"dropped connection",
         {0, "", eng::HttpError::ConnectionDropped, "Connection reset by peer"},
         {true, CLIENT_ERROR_JSON},
         false,
         {"Response error code: 0 / message: "}},
        {"transport failure after a status",
         {200, "{\"res", eng::HttpError::ConnectionDropped, "Transfer closed"},
         {true, CLIENT_ERROR_JSON},
         false,
         {"Response error code: 200 / message: {\"res"}},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps warnings of earlier cases out of the comparison.
        eng::LogCapture log;
        // The transport error is weighed before the status. A reply with status 200 and a cut-off
        // body still becomes a client error, and the warning shows status 200 with the partial
        // text.
        auto outcome = RequestWire::MapReply(c.Reply);
        EXPECT_EQ(outcome.Raw, c.Expected) << c.Name;
        EXPECT_EQ(outcome.Maintenance, c.Maintenance) << c.Name;
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            // Mapping a failed reply must log at warning level, not as an error.
            EXPECT_EQ(line.Level, eng::LogLevel::Warning) << c.Name << ": " << line.Text;
            warnings.push_back(line.Text);
        }
        // Comparing whole lists catches missing, repeated and reordered lines. A record without a
        // message still gives one line, with empty text.
        EXPECT_EQ(warnings, c.Warnings) << c.Name;
    }
}

TEST(RequestWire, MaintenanceEnd) {
    // The end time is returned as the plain number from retry_after.
    EXPECT_EQ(RequestWire::MaintenanceEnd(R"({"errorcode":300,"retry_after":1767225600})"),
              1767225600);
    // A missing number reads as 0: the window shows 1970-01-01 00:00 UTC in local time.
    EXPECT_EQ(RequestWire::MaintenanceEnd(R"({"errorcode":300,"message":"m"})"), 0);
    // Unreadable: the window shows "try-again-later".
    EXPECT_FALSE(RequestWire::MaintenanceEnd("not json").has_value());
    // Text, a fraction and a number too large for a usable time all give no value, which differs
    // from the 0 of a missing key.
    EXPECT_FALSE(RequestWire::MaintenanceEnd(R"({"retry_after":"soon"})").has_value());
    EXPECT_FALSE(RequestWire::MaintenanceEnd(R"({"retry_after":1.5})").has_value());
    EXPECT_FALSE(RequestWire::MaintenanceEnd(R"({"retry_after":999999999999999})").has_value());
}

TEST(RequestWire, BuildsTheEnginesPostRequest) {
    // Values are given in the order of the JSON keys: atoken, gmid, gmver, mhash. The game id is
    // text here, so it appears in quotes in the body.
    StartPingData ping{"0", "7", "1.2.0", "0"};
    eng::HttpRequest request =
        RequestWire::Build("https://id.example.test", WebApiConfig::PING_START, ping);
    // The base address has no trailing slash, and the joined result has exactly one slash before
    // the path.
    EXPECT_EQ(request.Url, "https://id.example.test/api/v1/auth/start");
    // The whole JSON text is escaped as one block, with no "name=" in front of it despite the form
    // content type. It starts with %7b%22, which is an opening brace and a quote.
    EXPECT_EQ(request.Body,
              "%7b%22atoken%22%3a%220%22%2c%22gmid%22%3a%227%22%2c%22gmver%22%3a%221.2.0%22%2c"
              "%22mhash%22%3a%220%22%7d");
    EXPECT_EQ(request.ContentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(request.Headers.empty()) << "no other header is set";
    // Fifteen seconds, given in milliseconds.
    EXPECT_EQ(request.TimeoutMs, 15000);
}

// The common reading rule turns each raw result into the typed context.
TEST(RequestWire, ReadsRawResultsIntoContexts) {
    std::string failure;
    // The template argument names the record expected on success. An error result is read as an
    // error record whatever that argument is.
    auto success = RequestWire::ReadRawResult<AccountLoginResult>(
        {false, R"({"result":"ok","atoken":"t","mhash":"h","login":"pilot"})"}, failure);
    ASSERT_TRUE(success.has_value());
    EXPECT_FALSE(success->IsError);
    EXPECT_FALSE(success->Error.has_value());
    EXPECT_EQ(success->Data->login, "pilot");

    auto refused = RequestWire::ReadRawResult<AccountLoginResult>(
        {true, R"({"errorcode":114,"message":"Wrong"})"}, failure);
    // The outer optional says whether the text could be read at all. A refusal by the service is
    // still readable, so it has a value, with IsError set and Data empty.
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->IsError);
    EXPECT_FALSE(refused->Data.has_value());
    EXPECT_EQ(refused->Error, RequestErrorResult(ErrorCode::PasswordIncorrect, "Wrong"));

    // The replacement text made by the reply mapping must itself be readable, and its 99 becomes
    // ErrorCode::ClientError.
    auto client = RequestWire::ReadRawResult<RequestOkResult>({true, CLIENT_ERROR_JSON}, failure);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->Error, RequestErrorResult(ErrorCode::ClientError, "Client error!"));

    // A success whose body is not the expected JSON gives no context at all, not an error context;
    // the reason is left in failure.
    EXPECT_FALSE(RequestWire::ReadRawResult<RequestOkResult>({false, "<html>"}, failure));
    EXPECT_FALSE(failure.empty()) << "the sender logs \"[Logger]: \" + this message";
    EXPECT_FALSE(RequestWire::ReadRawResult<RequestOkResult>({false, R"({"result":5})"}, failure));

    // An error found before anything is sent takes the same shape as one from the wire, so callers
    // can handle both in one way.
    auto local = ResponseContext<RequestOkResult>::SetupClientError("User is not authorized");
    EXPECT_TRUE(local.IsError);
    EXPECT_EQ(local.Error, RequestErrorResult(ErrorCode::ClientError, "User is not authorized"));
}

}  // namespace
}  // namespace VelmoraID
