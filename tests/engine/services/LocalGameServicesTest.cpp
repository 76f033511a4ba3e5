/*
 * Tests a provider of sign-in and leaderboards that keeps its boards in a local JSON file. The
 * fixture fixes the local time zone, and tests set the clock by hand, because a board keeps both
 * an all-time best and a best for the local calendar day. Report and Query each make one call and
 * run the frames until its answer is due. Reopening the provider on the same folder acts as a
 * restart, and every answer after it must come from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "services/LocalGameServices.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Used for the provider's delay and for the frames each helper runs, so an answer is due exactly
// when the helper returns.
constexpr int DELAY_FRAMES = 3;
constexpr int MOSCOW = 180;  // minutes east of UTC

// Every moment lies in one month, so a case needs only a day and an hour.
DateTime Utc(int day, int hour, int minute = 0) {
    return DateTime::FromParts(2026, 12, day, hour, minute, 0, DateTimeKind::Utc);
}

class LocalGameServicesTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The offset is static state of DateTime, not of this fixture. It is fixed so that "today"
        // does not depend on the machine's time zone, and TearDown has to lift it again for other
        // tests.
        DateTime::OverrideLocalOffset(MOSCOW);
    }
    void TearDown() override {
        DateTime::OverrideLocalOffset(std::nullopt);
        EngineFixture::TearDown();
    }

    // The directory is the same on each call, so a later provider finds the boards of an earlier
    // one.
    std::unique_ptr<LocalGameServices> Open(bool signedIn = true) {
        LocalGameServicesDef def;
        def.Directory = dir.Path() + "/cloud";
        def.BoardIds = {"Score", "ScoreDaily"};
        def.PlayerName = "Ann";
        def.SignedInAtStart = signedIn;
        def.DelayFrames = DELAY_FRAMES;
        return std::make_unique<LocalGameServices>(def);
    }
    // Gives an empty string when the score was accepted, the error text when it was refused, and
    // no value when no answer came in time.
    std::optional<std::string> Report(IGameServices& services, const std::string& board,
                                      long long score) {
        std::optional<std::string> error;
        services.ReportScore(board, score,
                             [&error](bool ok, const std::string& e) { error = ok ? "" : e; });
        Step(DELAY_FRAMES);
        return error;
    }
    LeaderboardScores Query(IGameServices& services, const std::string& board,
                            LeaderboardTimeScope scope) {
        LeaderboardScores answer;
        // Set beforehand, so a callback that never runs cannot pass for an empty board without an
        // error.
        answer.Error = "no answer";
        services.LoadScores(Leaderboard{board, 10, scope},
                            [&answer](const LeaderboardScores& a) { answer = a; });
        Step(DELAY_FRAMES);
        return answer;
    }

    testing::TempDir dir;
};

struct ReportAt {
    DateTime When;  // UTC
    long long Score;
};

// The reports are made in the order given, each with the clock at its own time. An empty TodayBest
// means that the local day of QueryAt has no score.
struct BoardCase {
    const char* Name;
    std::vector<ReportAt> Reports;
    DateTime QueryAt;  // UTC
    long long AllTimeBest;
    std::optional<long long> TodayBest;
};

// Local time is UTC+3: 21:00 UTC is already the next local day.
const BoardCase BOARD_CASES[] = {
    {"LowerScoreSameDayKeepsTheBest", {{Utc(22, 8), 100}, {Utc(22, 9), 80}}, Utc(22, 10), 100, 100},
    {"HigherScoreSameDayReplaces", {{Utc(22, 8), 100}, {Utc(22, 9), 130}}, Utc(22, 10), 130, 130},
    {"ANewDayStartsTheDailyBestAfresh", {{Utc(22, 8), 100}, {Utc(23, 8), 40}}, Utc(23, 9), 100, 40},
    {"YesterdaysBestIsNotToday", {{Utc(22, 8), 100}}, Utc(23, 8), 100, std::nullopt},
    {"TheDayIsTheLocalCalendarDay", {{Utc(22, 20), 100}, {Utc(22, 22), 40}}, Utc(22, 23), 100, 40},
    {"SameLocalDayAcrossUtcMidnight", {{Utc(22, 22), 100}, {Utc(23, 1), 40}}, Utc(23, 2), 100, 100},
};

// "TheDayIsTheLocalCalendarDay" in numbers: 20:00 UTC on the 22nd is 23:00 local, and 22:00 UTC is
// 01:00 on the 23rd. The query at 23:00 UTC is 02:00 on the 23rd, so today's best is 40 while 100
// stays the all-time best. In the last case both reports and the query fall on the local 23rd,
// although UTC midnight lies between them, so 100 counts for both.
TEST_F(LocalGameServicesTest, BoardsKeepTheBestScoreAndTheBestOfTheLocalDay) {
    for (const BoardCase& c : BOARD_CASES) {
        SCOPED_TRACE(c.Name);
        // All cases share one TempDir, and a best score left from the case before would change the
        // result.
        fs::remove_all(dir.Path() + "/cloud");
        auto services = Open();
        for (const ReportAt& report : c.Reports) {
            // Comes before the report because the day a score counts for is taken from the clock.
            Clock::SetUtcNow(report.When);
            ASSERT_EQ(Report(*services, "ScoreDaily", report.Score), "");
        }
        // The replacement below is built while the old provider still exists, so the reports must
        // be in the file by then and not wait for its destruction.
        Clock::SetUtcNow(c.QueryAt);
        // The boards live on in the file, so a restarted provider must give the same answers.
        services = Open();

        LeaderboardScores allTime = Query(*services, "ScoreDaily", LeaderboardTimeScope::AllTime);
        EXPECT_EQ(allTime.Error, "");
        ASSERT_EQ(allTime.Scores.size(), 1u);
        EXPECT_EQ(allTime.Scores[0].Value, c.AllTimeBest);
        EXPECT_EQ(allTime.Scores[0].Rank, 1);
        EXPECT_EQ(allTime.Scores[0].PlayerName, "Ann");
        ASSERT_TRUE(allTime.PlayerScore.has_value());
        EXPECT_EQ(allTime.PlayerScore->Value, c.AllTimeBest);

        LeaderboardScores today = Query(*services, "ScoreDaily", LeaderboardTimeScope::Today);
        EXPECT_EQ(today.Error, "");
        if (c.TodayBest) {
            ASSERT_EQ(today.Scores.size(), 1u);
            EXPECT_EQ(today.Scores[0].Value, *c.TodayBest);
            ASSERT_TRUE(today.PlayerScore.has_value());
            // The score's date is compared in local time, the same calendar that decides what
            // today is.
            EXPECT_TRUE(today.PlayerScore->Date.SameCalendarDate(Clock::LocalNow()));
        } else {
            EXPECT_TRUE(today.Scores.empty());
            EXPECT_FALSE(today.PlayerScore.has_value());
        }
        // Boards are separate.
        EXPECT_TRUE(Query(*services, "Score", LeaderboardTimeScope::AllTime).Scores.empty());
    }
}

// The sample is well-formed JSON whose score is the word "high" where a number belongs, so the
// structure is checked and not just the syntax. One wrong value sends the whole file aside.
TEST_F(LocalGameServicesTest, AnUnreadableBoardsFileIsMovedAsideAndTheBoardsStartEmpty) {
    fs::create_directories(dir.Path() + "/cloud");
    const std::string path = dir.Path() + "/cloud/leaderboards.json";
    const std::string bad = "{\"boards\": {\"Score\": {\"allTime\": {\"value\": \"high\"}}}}";
    ASSERT_TRUE(AtomicFile::Write(path, bad));
    LogCapture log;
    auto services = Open();

    // No frame has run yet, so the file is read and moved while the provider is being created.
    EXPECT_EQ(log.CountContaining("unreadable"), 1u);
    EXPECT_FALSE(fs::exists(path));
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path() + "/cloud")) {
        aside.push_back(AtomicFile::Read(entry.path().string()).value_or(""));
    }
    // Comparing the complete list shows two things: the folder holds a single file, and its text
    // is unchanged.
    EXPECT_EQ(aside, (std::vector<std::string>{bad}));
    EXPECT_TRUE(Query(*services, "Score", LeaderboardTimeScope::AllTime).Scores.empty());
    EXPECT_EQ(Report(*services, "Score", 10), "");
    EXPECT_EQ(Query(*services, "Score", LeaderboardTimeScope::AllTime).Scores.size(), 1u);
}

// Before sign-in, reports and queries are still answered after the usual delay, but with an error.
// The same report that is refused at the start is accepted at the end.
TEST_F(LocalGameServicesTest, SigningInAnswersLaterWithTheLocalPlayerAndOpensTheBoards) {
    auto services = Open(false);
    EXPECT_EQ(Report(*services, "Score", 10), "No player is signed in");
    EXPECT_EQ(Query(*services, "Score", LeaderboardTimeScope::AllTime).Error,
              "No player is signed in");

    std::vector<AuthStatus> statuses;
    std::optional<LocalPlayer> player;
    services->OnAuthStatusChanged.Subscribe(
        [&](const AuthResult& result, const std::string& error) {
            statuses.push_back(result.Status);
            player = result.Player;
            EXPECT_EQ(error, "");
        });
    services->SignIn();
    // The status must come through the frame loop and not from within SignIn.
    EXPECT_TRUE(statuses.empty());
    Step(DELAY_FRAMES);
    EXPECT_EQ(statuses, (std::vector<AuthStatus>{AuthStatus::Authenticated}));
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->DisplayName, "Ann");
    // Both sides are optional, so this also requires the provider to hold a player by now.
    EXPECT_EQ(services->GetLocalPlayer(), player);

    std::vector<std::string> ids;
    services->LoadLeaderboards([&ids](const std::vector<Leaderboard>& boards, const std::string&) {
        for (const Leaderboard& board : boards) {
            ids.push_back(board.Id);
        }
    });
    Step(DELAY_FRAMES);
    // The boards are listed in the order of BoardIds, and they appear although no score has been
    // accepted yet.
    EXPECT_EQ(ids, (std::vector<std::string>{"Score", "ScoreDaily"}));
    EXPECT_EQ(Report(*services, "Score", 10), "");
}

}  // namespace
}  // namespace eng
