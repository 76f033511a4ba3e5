// The start and activity pings and the remote values they bring.
#include <gtest/gtest.h>

#include "account/flows/UserProfile.h"
#include "account/flows/VelmoraSignal.h"
#include "account/net/AccountSettings.h"
#include "account/net/SecurityClient.h"
#include "core/Time.h"
#include "game/account/AccountFixture.h"

namespace VelmoraID::testing {
namespace {

// Checks which pings go out, when, and what their replies leave behind. A test scripts replies by
// path with On, starts the account system, moves the world forward with Step or Play, and reads
// the requests back through SentTo. The sign-in in UserProfile and the remote values in
// VelmoraSignal are static state, shared by the running ping loop and by the VelmoraSignal objects
// that some tests create. The order of Authorize and Start therefore matters: a sign-in made
// before Start travels in the start-up ping, while one made after it causes another start ping.
const char* const START = "/api/v1/auth/start";
const char* const LIVE = "/api/v1/auth/live";

class PingTest : public AccountFixture {
  public:
    // Scaled time in coarse frames: the pings count scaled game time.
    void Play(double seconds) { world->Run(seconds, 0.25); }

    // The values to merge sit under "data"; a reply without that map counts as an error, as the
    // "no data map" case below shows.
    static eng::HttpResponse PingReply(const nlohmann::json& data) {
        return Ok({{"data", data}, {"result", "ok"}, {"user", true}});
    }
};

TEST_F(PingTest, ActivityPingsGoOutEveryFiveMinutesOfGameTimeOnlyWhileSignedIn) {
    ASSERT_TRUE(Start());
    // One second more than the five-minute period, so a full cycle has certainly passed while
    // signed out.
    Play(301.0);
    EXPECT_TRUE(SentTo(LIVE).empty());  // the cycles ran, but nobody is signed in

    // The profile is set directly, without a login request, so the second start ping can only come
    // from the change of the sign-in state.
    UserProfile::Authorize("m-hash", "Nick", "tok-1");
    Step(3);
    auto starts = SentTo(START);
    ASSERT_EQ(starts.size(), 2u);  // the start-up ping, and one for the sign-in
    EXPECT_EQ(starts[1].Body["atoken"], "tok-1");
    EXPECT_EQ(starts[1].Body["mhash"], "m-hash");

    // About 600 seconds have now passed in all: beyond the second five-minute mark and well short
    // of the third, hence exactly one activity ping.
    Play(300.0);
    auto live = SentTo(LIVE);
    ASSERT_EQ(live.size(), 1u);
    std::string error;
    auto settings = AccountSettings::Load(eng::DeploymentSettings::Instance(),
                                          AccountSettings::Use::Client, error);
    // The expected seed is computed from the same settings and version the game uses, so it keeps
    // matching when those change.
    auto security = settings->CreateSecurityClient(VelmoraGame::Version(), error);
    // The whole body is compared, so an extra field fails too. Here gmid is a number, while the
    // start ping carries it as the string "4242"; the JSON comparison tells the two apart.
    EXPECT_EQ(live[0].Body, (nlohmann::json{{"gmid", 4242},
                                            {"gmver", std::string(VelmoraGame::Version())},
                                            {"seed", security->GetSeed("m-hash")},
                                            {"atoken", "tok-1"},
                                            {"data", nullptr}}));

    // In the background the wait stands still and resumes where it stopped.
    eng::Time::SetTimeScale(0.0f);
    // These frames would cover three periods, but at time scale 0 none of them counts towards the
    // wait.
    Play(900.0);
    EXPECT_EQ(SentTo(LIVE).size(), 1u);
    eng::Time::SetTimeScale(1.0f);
    Play(301.0);
    EXPECT_EQ(SentTo(LIVE).size(), 2u);
}

TEST_F(PingTest, AFailedPingDoesNotStopTheLoop) {
    UserProfile::Authorize("m-hash", "Nick", "tok-1");
    ASSERT_TRUE(Start());
    // The reply fails twice over: its status is 400 and its body cannot be read as an error
    // record.
    On(LIVE, [](const nlohmann::json&) {
        eng::HttpResponse r;
        r.StatusCode = 400;
        r.Body = "not an error record";
        return r;
    });
    Play(301.0);
    ASSERT_EQ(SentTo(LIVE).size(), 1u);
    On(LIVE, [](const nlohmann::json&) { return PingReply({{"k", "v"}}); });
    Play(300.0);
    EXPECT_EQ(SentTo(LIVE).size(), 2u);
    // A second request alone would only show that the loop survived; the stored value shows that
    // its reply was processed as well.
    EXPECT_EQ(VelmoraSignal::GetStringValue("k").Value, "v");
}

TEST_F(PingTest, ARestoredSignInIsInTheStartPingAndCausesNoSecondOne) {
    UserProfile::Authorize("m-hash", "Nick", "tok-1");
    UserProfile::Reset();  // a new launch: the stored sign-in is all that is left
    ASSERT_TRUE(Start());
    // Five frames leave room for an unwanted second start ping to show up before the count is
    // taken.
    Step(5);
    auto starts = SentTo(START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Body["atoken"], "tok-1");
    EXPECT_EQ(starts[0].Body["gmid"], "4242");
}

TEST_F(PingTest, RepliedValuesAreMergedAndReplaced) {
    std::vector<nlohmann::json> replies = {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}}};
    std::size_t next = 0;
    // The index stops at the last reply: the first ping gets a=1 and b=2, and the second and later
    // ones get a=3. The handler holds references to next and replies, so both must live as long as
    // pings can arrive.
    On(START, [&](const nlohmann::json&) {
        return PingReply(replies[std::min(next++, replies.size() - 1)]);
    });
    int updates = 0;
    int completions = 0;
    // Both listeners are added before Start, so the notices of the very first ping are counted.
    VelmoraSignal::SubscribeRemoteConfigUpdates([&] { ++updates; });
    VelmoraSignal::OnStartPingComplete.Subscribe([&] { ++completions; });
    ASSERT_TRUE(Start());
    Step(5);
    EXPECT_TRUE(VelmoraSignal::IsFirstStartPingComplete());
    EXPECT_EQ(VelmoraSignal::GetStringValue("a").Value, "1");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 1);

    UserProfile::Authorize("m-hash", "Nick", "tok-1");
    Step(5);
    EXPECT_EQ(VelmoraSignal::GetStringValue("a").Value, "3");
    // The second reply held only "a", so "b" survives from the first: a reply replaces the keys it
    // names and leaves the others.
    EXPECT_EQ(VelmoraSignal::GetStringValue("b").Value, "2");
    EXPECT_FALSE(VelmoraSignal::GetStringValue("c").IsFound);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 2);
}

TEST_F(PingTest, AStartPingWithoutValuesIsAnErrorAndCompletesNothing) {
    struct Case {
        const char* name;
        std::function<eng::HttpResponse()> reply;
        ErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {"no data map",
         [] {
             return Ok({{"result", "ok"}});
         },
         ErrorCode::ClientError, "Error"},
        {"not JSON",
         [] {
             eng::HttpResponse r;
             r.StatusCode = 200;
             r.Body = "<html>";
             return r;
         },
         ErrorCode::ClientError, "Error"},
        {"a refusal", [] { return Refused(104, "Bad token"); }, ErrorCode::AtokenInvalid,
         "Bad token"},
    };
    ASSERT_TRUE(Start());
    Step(5);
    // Forgets the start-up ping made above, so a completed state seen in the loop could only come
    // from the failing pings.
    VelmoraSignal::Reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        On(START, [&c](const nlohmann::json&) { return c.reply(); });
        VelmoraSignal signal;
        // Called directly rather than through the loop, so the failure can be read from the task's
        // result.
        auto task = signal.PingStart();
        ASSERT_TRUE(Await(task));
        auto result = ResultOf(task);
        ASSERT_TRUE(result.IsError);
        // Replies that cannot be used give ClientError with the text "Error"; a refusal keeps the
        // service's own code and message, so 104 arrives as AtokenInvalid with "Bad token".
        EXPECT_EQ(result.Error->errorcode, c.code);
        EXPECT_EQ(result.Error->message, c.message);
        EXPECT_FALSE(VelmoraSignal::IsFirstStartPingComplete());
    }
}

TEST_F(PingTest, AnActivityPingWhileSignedOutSendsNothing) {
    ASSERT_TRUE(Start());
    Step(5);
    // All requests are counted, not just those to LIVE, so a ping sent to another path would be
    // noticed too.
    const auto before = transport->Requests().size();
    VelmoraSignal signal;
    auto task = signal.PingActivity(StringMap{{"level", "3"}});
    ASSERT_TRUE(Await(task));
    auto result = ResultOf(task);
    ASSERT_TRUE(result.IsError);
    EXPECT_EQ(result.Error->message, "Unauthorized user!");
    EXPECT_EQ(transport->Requests().size(), before);

    UserProfile::Authorize("m-hash", "Nick", "tok-1");
    Step(3);
    // The same object that was refused above now sends, so the sign-in is looked up at each call
    // and not when the object is made.
    auto sent = signal.PingActivity(StringMap{{"level", "3"}});
    ASSERT_TRUE(Await(sent));
    EXPECT_EQ(SentTo(LIVE).back().Body["data"], (nlohmann::json{{"level", "3"}}));
}

}  // namespace
}  // namespace VelmoraID::testing
