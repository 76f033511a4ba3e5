/*
 * Drives the service object in process, without HTTP, against a Redis server that the fixture
 * starts. A test registers players, submits signed games and calls SettleAll to have the queued
 * ones verified. It then reads the boards, the page, the replay files or Redis itself. Nothing is
 * ranked before that call, so each test decides when a verdict falls. The service's time comes
 * from the fixture's clock, which tests move to cross a rate window or midnight. A changed config
 * takes effect through MakeService, while players and boards stay in Redis.
 */
#include <gtest/gtest.h>

#include <regex>

#include "BoardFixture.h"
#include "BoardKeys.h"

namespace BoardServer::testing {
namespace {

TEST_F(BoardFixture, AGoodGameIsRankedOnBothBoardsWithItsReplay) {
    TestPlayer alice{"Alice"};
    Register(alice);
    const std::string replay = Game(1200);
    Reply submitted = service->Submit(alice.Submit("endless", 1200, replay));
    ASSERT_EQ(submitted.Status, 202) << submitted.Body;
    const std::string id = Body(submitted)["submission"];
    EXPECT_EQ(Body(submitted)["state"], "pending");
    // Nothing is listed before it is proven.
    EXPECT_TRUE(Read("alltime")["entries"].empty());

    // SettleAll returns how many submissions it settled, here the one queued above.
    EXPECT_EQ(SettleAll(), 1);
    auto status = Body(service->Status(id));
    EXPECT_EQ(status["state"], "accepted");
    EXPECT_EQ(status["accepted"], true);

    for (const char* scope : {"alltime", "daily"}) {
        // Passing a player id asks for that player's own row as well, returned under "you".
        auto board = Read(scope, alice.Id());
        ASSERT_EQ(board["entries"].size(), 1u) << scope;
        const auto& row = board["entries"][0];
        EXPECT_EQ(row["rank"], 1);
        EXPECT_EQ(row["name"], "Alice");
        EXPECT_EQ(row["score"], 1200);
        EXPECT_EQ(board["you"]["rank"], 1);
        EXPECT_EQ(board["you"]["score"], 1200);
        // The listed replay is the file that was sent.
        const std::string path = row["replay"];
        const std::string prefix = "/replays/endless/";
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        ASSERT_EQ(path.rfind(prefix, 0), 0u);
        const std::string rest = path.substr(prefix.size());
        // What remains is the scope and the player id. For the daily board it begins with
        // "daily-2027-01-04/", and the part before the slash is the scope name ReplayFile takes.
        const std::string scopeName = rest.substr(0, rest.find('/'));
        Reply file = service->ReplayFile("endless", scopeName, alice.Id());
        EXPECT_EQ(file.Status, 200);
        EXPECT_EQ(file.Body, replay);
    }
    EXPECT_EQ(Read("daily")["day"], "2027-01-04");
}

TEST_F(BoardFixture, RefusedGamesChangeNoBoard) {
    TestPlayer alice{"Alice"};
    TestPlayer mallory{"Mallory"};
    Register(alice);
    Register(mallory);
    // Alice's accepted 500 is the known state that each refused game is measured against.
    ASSERT_EQ(service->Submit(alice.Submit("endless", 500, Game(500))).Status, 202);
    ASSERT_EQ(SettleAll(), 1);

    struct Case {
        const char* What;
        SubmitRequest Request;
        int Status;          // at intake
        const char* Reason;  // when refused after playing: part of the reason
    };
    // Two otherwise equal requests for the same score and replay, but the signature comes from
    // Alice's key while the request names Mallory.
    SubmitRequest badSignature = mallory.Submit("endless", 900, Game(900, "sig"));
    badSignature.SignatureHex = alice.Submit("endless", 900, Game(900, "sig")).SignatureHex;
    SubmitRequest signedOther = alice.Submit("endless", 900, Game(900, "sig2"));
    signedOther.Score = 9000;  // the score changed after signing
    // The smaller cap is set only now, with a new service built to use it. Alice's first game is
    // already on the boards in Redis and stays there.
    config.Caps.MaxBytes = 4096;
    MakeService();
    // Game(5000, 4980) records 5000 but plays to 4980. Claim and record agree, so the intake takes
    // it with 202 and the verifier refuses it. The frame case has 30 * 60 * 60 + 1 = 108001
    // frames. The oversized one carries 5000 padding characters against a cap of 4096 bytes.
    const std::vector<Case> cases = {
        {"score above what the replay records", alice.Submit("endless", 5000, Game(1200)), 422, ""},
        {"replay edited by one drop (records more than it plays)",
         alice.Submit("endless", 5000, Game(5000, 4980)), 202, "does not reproduce"},
        {"replay from another version", alice.Submit("endless", 700, Game(700, 700, "", "0.9.0")),
         422, ""},
        {"arcade game on the endless board",
         alice.Submit("endless", 700, Game(700, 700, "", "1.0.0", "Arcade")), 422, ""},
        {"over the frame cap",
         alice.Submit("endless", 700, Game(700, 700, "", "1.0.0", "Endless", 30 * 60 * 60 + 1)),
         422, ""},
        {"signed by another key", badSignature, 401, ""},
        {"fields changed after signing", signedOther, 401, ""},
        {"unreadable replay", alice.Submit("endless", 700, "not a replay"), 422, ""},
        {"oversized body", alice.Submit("endless", 700, Game(700, std::string(5000, 'x'))), 413,
         ""},
        {"unknown board", alice.Submit("arcade", 700, Game(700)), 404, ""},
        {"unknown player", TestPlayer{"Nobody"}.Submit("endless", 700, Game(700)), 404, ""},
    };
    for (const auto& c : cases) {
        Reply reply = service->Submit(c.Request);
        ASSERT_EQ(reply.Status, c.Status) << c.What << ": " << reply.Body;
        // Only a game that passed the intake has a submission to settle and look up.
        if (c.Status == 202) {
            SettleAll();
            auto status = Body(service->Status(Body(reply)["submission"]));
            EXPECT_EQ(status["state"], "refused") << c.What;
            EXPECT_EQ(status["accepted"], false) << c.What;
            EXPECT_NE(status["reason"].get<std::string>().find(c.Reason), std::string::npos)
                << c.What << ": " << status["reason"];
        }
        // Every refused claim is above 500 or from another player, so one that slipped through
        // would change this single row.
        const std::vector<std::pair<std::string, std::int64_t>> only = {{"Alice", 500}};
        EXPECT_EQ(Rows("alltime"), only) << c.What;
        EXPECT_EQ(Rows("daily"), only) << c.What;
    }
}

TEST_F(BoardFixture, NamesAreUniqueWithoutCaseAndKeysProveThemselves) {
    TestPlayer alice{"Alice"};
    Register(alice);
    // Registering again is an answer, not an error.
    EXPECT_EQ(service->Register(alice.RegisterBody()).Status, 200);

    TestPlayer copycat{"ALICE"};
    // The name differs only in case and comes with a new key, so it is the folded name that
    // collides.
    Reply taken = service->Register(copycat.RegisterBody());
    EXPECT_EQ(taken.Status, 409);
    EXPECT_EQ(Body(taken)["error"], "name_taken");

    // The reverse case: the name is free, but the key already belongs to Alice.
    TestPlayer rename{"Alicia", alice.Key};
    EXPECT_EQ(Body(service->Register(rename.RegisterBody()))["error"], "key_registered");

    // Somebody else's key cannot be claimed: the registration must be signed with it.
    TestPlayer squatter{"Squatter"};
    auto body = nlohmann::json::parse(squatter.RegisterBody());
    // Only the public key is swapped. The signature is still the one made with the squatter's own
    // key, so it does not fit the key now claimed.
    body["public_key"] = TestPlayer{"Victim"}.KeyHex();
    EXPECT_EQ(service->Register(body.dump()).Status, 401);

    TestPlayer bad{"a\tb"};
    EXPECT_EQ(Body(service->Register(bad.RegisterBody()))["error"], "bad_name");
    EXPECT_EQ(service->Register("{not json").Status, 400);
}

TEST_F(BoardFixture, ASubmissionSentAgainIsTheSameSubmission) {
    // Two new games per window. The limit is read from the config, so the service is built again
    // before anyone registers.
    config.RateLimit = 2;
    MakeService();
    TestPlayer alice{"Alice"};
    Register(alice);
    const auto request = alice.Submit("endless", 800, Game(800));
    Reply first = service->Submit(request);
    Reply again = service->Submit(request);
    ASSERT_EQ(first.Status, 202);
    EXPECT_EQ(again.Status, 200);
    EXPECT_EQ(Body(first)["submission"], Body(again)["submission"]);
    RedisClient redis(this->redis.Address());
    // The repeated request must not have added a second entry to the stream, or the game would be
    // verified twice.
    EXPECT_EQ(redis.Command({"XLEN", BoardKeys{"endless"}.Stream()}).Integer, 1);
    EXPECT_EQ(SettleAll(), 1);
    // Once the game is settled, sending it again returns the verdict and not a new pending state.
    EXPECT_EQ(Body(service->Submit(request))["state"], "accepted");

    // Retries count against no limit; new games do.
    EXPECT_EQ(service->Submit(alice.Submit("endless", 801, Game(801))).Status, 202);
    // The games scoring 800 and 801 used up the limit of 2, though the first was sent three times.
    // This third game is one too many.
    Reply limited = service->Submit(alice.Submit("endless", 802, Game(802)));
    EXPECT_EQ(limited.Status, 429);
    EXPECT_FALSE(limited.Headers["Retry-After"].empty());
    // A new window lets the player in again.
    now += config.RateWindowSeconds;
    // The answer is 202 and not 200, so the attempt refused for its rate left no submission
    // behind.
    EXPECT_EQ(service->Submit(alice.Submit("endless", 802, Game(802))).Status, 202);
}

TEST_F(BoardFixture, ABoardKeepsEachPlayersBestAndReplaysOnlyForListedScores) {
    // Listed = 3.
    TestPlayer a{"Anna"}, b{"Bert"}, c{"Cleo"}, d{"Dora"};
    for (auto* p : {&a, &b, &c, &d}) {
        Register(*p);
    }
    // Settles after each game, so the boards change in the order of the calls. A failed assertion
    // leaves only this lambda, not the test.
    auto play = [&](const TestPlayer& p, std::int64_t score) {
        // The player's name goes into the replay, so files of different players differ and the
        // comparisons below can tell whose file was served.
        ASSERT_EQ(service->Submit(p.Submit("endless", score, Game(score, p.Name))).Status, 202);
        SettleAll();
    };
    play(a, 300);
    play(b, 200);
    play(c, 100);
    play(a, 250);  // lower: the 300 stays, and so does its replay
    // Game builds the same bytes from the same arguments, so the expected file can be made again
    // here.
    EXPECT_EQ(service->ReplayFile("endless", "alltime", a.Id()).Body, Game(300, "Anna"));
    play(d, 400);  // pushes Cleo out of the listed three
    using Rows_ = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(Rows("alltime"), (Rows_{{"Dora", 400}, {"Anna", 300}, {"Bert", 200}, {"Cleo", 100}}));
    // Cleo keeps her rank and score at fourth place, but her replay is no longer served.
    EXPECT_EQ(service->ReplayFile("endless", "alltime", c.Id()).Status, 404);
    EXPECT_FALSE(Read("alltime")["entries"][3].contains("replay"));
    play(b, 500);  // a better game replaces Bert's replay
    EXPECT_EQ(service->ReplayFile("endless", "alltime", b.Id()).Body, Game(500, "Bert"));
    RedisClient redis(this->redis.Address());
    const BoardKeys keys{"endless"};
    // Counts the replays stored in Redis: Dora's, Anna's and Bert's. Cleo's was removed from the
    // hash and is not just left out of the answers.
    EXPECT_EQ(redis.Command({"HLEN", keys.Replays(keys.AllTime())}).Integer, 3);
    // A player below the top still learns their rank.
    auto board = Read("alltime", c.Id());
    EXPECT_EQ(board["you"]["rank"], 4);
    EXPECT_EQ(board["you"]["score"], 100);
}

TEST_F(BoardFixture, ThePageListsTheRanksOfBothBoards) {
    TestPlayer a{"Anna"}, b{"Bert"};
    Register(a);
    Register(b);
    ASSERT_EQ(service->Submit(a.Submit("endless", 300, Game(300))).Status, 202);
    ASSERT_EQ(service->Submit(b.Submit("endless", 700, Game(700))).Status, 202);
    // Anna's lower game was sent first, so the order on the page must come from the scores and not
    // from the time of sending.
    SettleAll();
    Reply page = service->Page();
    ASSERT_EQ(page.Status, 200);
    EXPECT_EQ(page.ContentType.rfind("text/html", 0), 0u);
    // Per table: "rank name score replay-link".
    const std::regex row(
        R"re(<td class="rank">(\d+)</td><td class="name">([^<]*)</td><td class="score">(\d+)</td><td class="replay"><a href="([^"]+)")re");
    std::vector<std::string> rows;
    // Matches are collected in page order over both tables, so the expected list also fixes that
    // the daily table comes before the all-time one.
    for (auto it = std::sregex_iterator(page.Body.begin(), page.Body.end(), row);
         it != std::sregex_iterator(); ++it) {
        rows.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " +
                       (*it)[4].str());
    }
    const std::string daily = "/replays/endless/daily-2027-01-04/";
    const std::string alltime = "/replays/endless/alltime/";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1 Bert 700 " + daily + b.Id(), "2 Anna 300 " + daily + a.Id(),
                        "1 Bert 700 " + alltime + b.Id(), "2 Anna 300 " + alltime + a.Id()}));
    // Each link serves its file.
    EXPECT_EQ(service->ReplayFile("endless", "daily-2027-01-04", b.Id()).Body, Game(700));
}

TEST_F(BoardFixture, TheDailyBoardRollsOverAtTheUtcDate) {
    TestPlayer alice{"Alice"};
    TestPlayer bert{"Bert"};
    Register(alice);
    Register(bert);
    now = *UtcDay::Start("2027-01-05") - 10;  // 23:59:50 on the 4th
    ASSERT_EQ(service->Submit(alice.Submit("endless", 900, Game(900))).Status, 202);
    // The clock now stands at 00:00:10 on the 5th. The game counts for the day it was submitted,
    // so a slow verifier cannot move it to another board.
    now += 20;  // verified after midnight: still the 4th's game
    SettleAll();
    ASSERT_EQ(service->Submit(bert.Submit("endless", 100, Game(100))).Status, 202);
    SettleAll();

    auto today = Read("daily");
    EXPECT_EQ(today["day"], "2027-01-05");
    using Rows_ = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(Rows("daily"), (Rows_{{"Bert", 100}}));
    EXPECT_EQ(Rows("daily", "2027-01-04"), (Rows_{{"Alice", 900}}));
    // The all-time board takes games from both days, so Alice's 900 still leads there.
    EXPECT_EQ(Rows("alltime"), (Rows_{{"Alice", 900}, {"Bert", 100}}));

    // The old day expires by itself, after the days it stays readable.
    RedisClient redis(this->redis.Address());
    const auto expireAt = redis.Command({"EXPIRETIME", BoardKeys{"endless"}.Daily("2027-01-04")});
    // EXPIRETIME gives an absolute time in seconds. The keeping time is counted from the end of
    // the 4th, which is the start of the 5th, and not from when the game was settled.
    EXPECT_EQ(expireAt.Integer, *UtcDay::Start("2027-01-05") + config.DailyKeepSeconds);
    // February 30 fits the pattern of a date but is no real day, so it is refused and not shown as
    // an empty board.
    EXPECT_EQ(service->Board("endless", {{"scope", "daily"}, {"day", "2027-02-30"}}).Status, 400);
}

TEST_F(BoardFixture, AnEntryLeftByADeadVerifierIsTakenOverAndSettledOnce) {
    TestPlayer alice{"Alice"};
    Register(alice);
    Reply submitted = service->Submit(alice.Submit("endless", 640, Game(640)));
    ASSERT_EQ(submitted.Status, 202);
    // Another consumer takes the entry and dies before it settles it.
    RedisClient redis(this->redis.Address());
    BoardStore store(redis);
    const BoardKeys keys{"endless"};
    // No worker has made a pass yet, so the consumer group is ensured before anything is read
    // through it.
    ASSERT_TRUE(store.EnsureGroup(keys));
    // Reading the entry hands it to "dead-verifier". It stays pending under that name until it is
    // acknowledged or another consumer claims it.
    auto taken = store.ReadNew(keys, "dead-verifier", 1, 0);
    ASSERT_TRUE(taken && taken->size() == 1u);
    EXPECT_EQ(worker->Pass(0), 0);  // not idle long enough yet
    // Gives the entry time to pass the idle limit, after which the worker may claim it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(SettleAll(), 1);
    EXPECT_EQ(Body(service->Status(Body(submitted)["submission"]))["state"], "accepted");
    // The entry must also be acknowledged, or it would stay pending and could be claimed again
    // later.
    EXPECT_EQ(store.PendingCount(keys), 0);
    EXPECT_EQ(redis.Command({"GET", keys.SettledCount()}).AsInteger(), 1);
    // Settling it again (a late consumer) changes nothing.
    EXPECT_EQ(store.Settle(keys, Body(submitted)["submission"], "2027-01-04", false, "late", 3, 0,
                           "dead-verifier"),
              "settled");
    EXPECT_EQ(Rows("alltime").size(), 1u);
}

TEST_F(BoardFixture, ARedisRestartLosesNoAcceptedScore) {
    std::vector<TestPlayer> players;
    for (int i = 0; i < 10; ++i) {
        players.push_back(TestPlayer{"Player " + std::to_string(i)});
        Register(players.back());
        // The scores run from 100 to 109, all different, so the order of the rows before and after
        // the restart is unambiguous.
        ASSERT_EQ(service->Submit(players.back().Submit("endless", 100 + i, Game(100 + i))).Status,
                  202);
    }
    ASSERT_EQ(SettleAll(), 10);
    const auto before = Rows("alltime");
    // Queued but not yet verified when the power goes.
    TestPlayer late{"Late"};
    Register(late);
    Reply pending = service->Submit(late.Submit("endless", 999, Game(999)));
    ASSERT_EQ(pending.Status, 202);

    redis.Kill();
    // With Redis gone the health check answers 503 instead of failing with an exception.
    EXPECT_EQ(service->Health().Status, 503);
    ASSERT_TRUE(redis.Start());
    // The service object is the same one as before the kill, so it must find its way back to the
    // restarted Redis by itself.
    EXPECT_EQ(Rows("alltime"), before);
    EXPECT_EQ(Rows("daily"), before);
    // The queue came back too: the pending game is verified after the restart.
    EXPECT_EQ(SettleAll(), 1);
    // 999 beats the best earlier score of 109, so the late game has to come first.
    EXPECT_EQ(Rows("alltime").front(), (std::pair<std::string, std::int64_t>{"Late", 999}));
    EXPECT_EQ(service->Health().Status, 200);
}

}  // namespace
}  // namespace BoardServer::testing
