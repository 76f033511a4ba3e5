/*
 * Tests the leaderboard screen with its all-time and daily boards against a fake provider. Opening
 * checks the sign-in, asks for the list of boards, then for the scores of the shown board, and
 * fills reusable row views, adding the player's own entry when the top list lacks it. A test sets
 * the provider's answer and the local record, opens the screen, and compares the visible rows with
 * the expected ones. Each open also switches between the two tabs, starting with all time, so a
 * test must keep track of which board is showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "game/shell/ShellFixture.h"
#include "services/LeaderboardScore.h"
#include "services/LeaderboardScores.h"
#include "shell/rating/RaitingElement.h"
#include "shell/rating/RatingScreen.h"
#include "ui/Image.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

using eng::LeaderboardTimeScope;

// What a player sees of one row.
struct RowView {
    std::string Number;
    std::string Name;
    std::string Score;
    bool Self;
    // Lets the tests compare whole lists of rows in a single check.
    bool operator==(const RowView&) const = default;
};

// Used by the test library to print the rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const RowView& row) {
    return out << "{" << row.Number << " " << row.Name << " " << row.Score
               << (row.Self ? " self" : "") << "}";
}

eng::DateTime HoursAgo(double hours) {
    // AddDays takes days, so 24 hours becomes -1.0 and the result is the same time yesterday.
    return eng::Clock::LocalNow().AddDays(-hours / 24.0);
}

eng::DateTime SameDayLastMonth() {
    const eng::DateTime now = eng::Clock::LocalNow();
    // January goes back to December of the year before: a date in January 2024 gives one in
    // December 2023 with the same day number.
    const int month = now.Month() == 1 ? 12 : now.Month() - 1;
    const int year = now.Month() == 1 ? now.Year() - 1 : now.Year();
    return eng::DateTime::FromParts(year, month, now.Day(), 10, 0, 0, eng::DateTimeKind::Local,
                                    now.OffsetMinutes());
}

eng::LeaderboardScore Score(const std::string& name, long long value, long long rank,
                            eng::DateTime date = eng::Clock::LocalNow()) {
    // The id is made from the name, so two entries for the same name also count as the same player
    // by id.
    return eng::LeaderboardScore{"id-" + name, name, value, rank, date};
}

class RatingScreenTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        record = &MakeRecord();
        // The usual state is a signed-in player and a provider that lists both boards; the tests
        // for failures take one of these away.
        games->SignedIn = true;
        games->Player = eng::LocalPlayer{"me", "Tester"};
        games->Boards = {eng::Leaderboard{"Score"}, eng::Leaderboard{"ScoreDaily"}};

        panel = &MakePanel<RatingScreen>("Rating", UIState::Raiting);
        eng::GameObject& root = panel->GetGameObject();
        panel->_container = Board("AllTime", root);
        panel->_containerDaily = Board("Daily", root);
        // The panel calls this to create a row view when it needs one. The two sprites get
        // different names so that Rows can tell from the image whether a row was drawn as the
        // player's own.
        panel->_pfb = [](eng::ui::RectTransform& content, std::size_t index) {
            auto& rect = eng::ui::RectTransform::Create("Row" + std::to_string(index),
                                                        &content.GetGameObject());
            auto* row = rect.GetGameObject().AddComponent<RaitingElement>();
            row->_image = rect.GetGameObject().AddComponent<eng::ui::Image>();
            row->_spriteThis.Name = "self";
            row->_spriteDefault.Name = "other";
            row->_number = Label("Number", rect);
            row->_name = Label("Name", rect);
            row->_score = Label("Score", rect);
            row->_thisMark = eng::GameObject::Create("You", &rect.GetGameObject());
            return row;
        };
        panel->_return = MakeButton("Close", *panel);
        panel->_allTime = MakeButton("AllTimeTab", *panel);
        panel->_daily = MakeButton("DailyTab", *panel);
        panel->_allTimeText =
            Label("AllTimeCaption", *panel->_allTime->GetComponent<eng::ui::RectTransform>());
        panel->_dailyText =
            Label("DailyCaption", *panel->_daily->GetComponent<eng::ui::RectTransform>());
        // Three notices with separate meanings: sign-in needed, still loading, and nothing to
        // show.
        panel->_requireObj = eng::GameObject::Create("SignIn", &root);
        panel->_loadIndicator = eng::GameObject::Create("Loading", &root);
        panel->_emptyObj = eng::GameObject::Create("Empty", &root);
    }

    static eng::ui::ScrollView* Board(std::string_view name, eng::GameObject& root) {
        auto& rect = eng::ui::RectTransform::Create(name, &root);
        auto* view = rect.GetGameObject().AddComponent<eng::ui::ScrollView>();
        view->SetContent(&eng::ui::RectTransform::Create("Content", &rect.GetGameObject()));
        return view;
    }

    static eng::ui::Text* Label(std::string_view name, eng::ui::RectTransform& parent) {
        return eng::ui::RectTransform::Create(name, &parent.GetGameObject())
            .GetGameObject()
            .AddComponent<eng::ui::Text>();
    }

    // Replaces the whole answer for one board and time range, including an earlier error. Leaving
    // out the player means that the provider has no entry for them.
    void Answer(const char* board, LeaderboardTimeScope scope,
                std::vector<eng::LeaderboardScore> top,
                std::optional<eng::LeaderboardScore> player = std::nullopt) {
        eng::LeaderboardScores scores;
        scores.Scores = std::move(top);
        scores.PlayerScore = std::move(player);
        games->Scores[{board, scope}] = scores;
    }

    void Open() {
        panel->Open().Forget();
        // Covers the half-second fade and leaves some frames for the two provider answers, which
        // come one after the other.
        RunSeconds(0.7);
    }

    // Opening again also changes the tab, so a test that wants the same board back calls this
    // twice.
    void Reopen() {
        panel->Close().Forget();
        RunSeconds(0.7);
        Open();
    }

    void ShowDaily() {
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(panel->_daily->Press());
        RunSeconds(0.2);
    }

    std::vector<RowView> Rows(bool daily) const {
        std::vector<RowView> rows;
        for (RaitingElement* row : daily ? panel->_elementsDaily : panel->_elements) {
            // Views stay in the list after they are hidden, so only the active ones count as rows
            // the player can see.
            if (row->GetGameObject().ActiveSelf()) {
                const bool self = row->_image->GetSprite().Name == "self";
                // The sprite and the separate mark must agree about which row is the player's, and
                // this is checked for each visible row in each test that reads them.
                EXPECT_EQ(self, row->_thisMark->ActiveSelf()) << row->_name->GetText();
                rows.push_back(
                    {row->_number->GetText(), row->_name->GetText(), row->_score->GetText(), self});
            }
        }
        return rows;
    }

    static bool Up(const eng::GameObject* object) { return object->ActiveSelf(); }

    SaveData* record = nullptr;
    RatingScreen* panel = nullptr;
};

TEST_F(RatingScreenTest, PlayerAmongTheTopIsMarkedAndGetsNoExtraRowOnEitherBoard) {
    const std::vector<eng::LeaderboardScore> top = {Score("Ann", 900, 1), Score("Tester", 800, 2),
                                                    Score("Bob", 700, 3)};
    // The player is in the top list and is also returned as the separate player entry, so adding
    // that entry blindly would show them twice.
    Answer("Score", LeaderboardTimeScope::AllTime, top, Score("Tester", 800, 2));
    Answer("ScoreDaily", LeaderboardTimeScope::Today, top, Score("Tester", 800, 2));
    record->Record = 800;
    record->DailyRecord = 800;
    // The daily best is dated today, so the local daily row would qualify too; it must still not
    // be added beside the provider's.
    record->DailyRecordDate = HoursAgo(1);
    const std::vector<RowView> expected = {
        {"1", "Ann", "900", false}, {"2", "Tester", "800", true}, {"3", "Bob", "700", false}};
    Open();
    EXPECT_EQ(expected, Rows(false));
    ShowDaily();
    EXPECT_EQ(expected, Rows(true));
    EXPECT_FALSE(Up(panel->_loadIndicator));
    EXPECT_FALSE(Up(panel->_emptyObj));
}

TEST_F(RatingScreenTest, PlayerOffTheTopGetsTheProviderEntrySortedInByScore) {
    const std::vector<eng::LeaderboardScore> top = {Score("Ann", 900, 1), Score("Bob", 800, 2),
                                                    Score("Cid", 700, 3)};
    // A score of 750 goes between 800 and 700, but the row keeps its rank of 57. The order follows
    // the score, not the number shown.
    Answer("Score", LeaderboardTimeScope::AllTime, top, Score("Tester", 750, 57));
    // The daily entry is accepted because its date, two hours ago, is meant to fall on the current
    // day.
    Answer("ScoreDaily", LeaderboardTimeScope::Today, top, Score("Tester", 750, 12, HoursAgo(2)));
    Open();
    EXPECT_EQ((std::vector<RowView>{{"1", "Ann", "900", false},
                                    {"2", "Bob", "800", false},
                                    {"57", "Tester", "750", true},
                                    {"3", "Cid", "700", false}}),
              Rows(false));
    ShowDaily();
    // The same scores put the player third here as well, so the row is found at index 2 with its
    // own daily rank.
    EXPECT_EQ("12", Rows(true)[2].Number);
    EXPECT_TRUE(Rows(true)[2].Self);
}

TEST_F(RatingScreenTest, ALocalRowNumbersEveryRowOfItsBoardByPosition) {
    // No player entry comes from the provider, so the local record of 750 fills in. It has no
    // rank, and mixing positions with the ranks 4 and 9 would be confusing, so the rows are
    // numbered 1, 2, 3.
    Answer("Score", LeaderboardTimeScope::AllTime, {Score("Ann", 900, 4), Score("Bob", 600, 9)});
    record->Record = 750;
    Open();
    EXPECT_EQ(
        (std::vector<RowView>{
            {"1", "Ann", "900", false}, {"2", "Tester", "750", true}, {"3", "Bob", "600", false}}),
        Rows(false));
}

struct DateCase {
    const char* Label;
    // A plain function pointer, which takes both the named function and lambdas that capture
    // nothing. It is called inside the test, so the date is worked out at that moment.
    eng::DateTime (*When)();
    bool Shown;
};

class RatingDailyDateTest : public RatingScreenTest,
                            public ::testing::WithParamInterface<DateCase> {};

// The daily board's local row goes by the calendar date of the daily best, not its day number.
TEST_P(RatingDailyDateTest, LocalDailyRowOnlyForABestOfToday) {
    // The provider has no entry for the player, which leaves the local daily best as the only
    // possible source of a second row.
    Answer("ScoreDaily", LeaderboardTimeScope::Today, {Score("Ann", 900, 1)});
    record->DailyRecord = 420;
    record->DailyRecordDate = GetParam().When();
    // Opening flips this flag, so false now means that the daily tab comes up.
    panel->IsDailyOpen = false;  // the next open shows the daily tab
    Open();
    std::vector<RowView> expected = {{"1", "Ann", "900", false}};
    if (GetParam().Shown) {
        expected.push_back({"2", "Tester", "420", true});
    }
    EXPECT_EQ(expected, Rows(true));
}

// The label becomes part of the test name, so it must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Dates, RatingDailyDateTest,
    ::testing::Values(DateCase{"EarlierToday", [] { return HoursAgo(1); }, true},
                      DateCase{"Yesterday", [] { return HoursAgo(24); }, false},
                      DateCase{"SameDayNumberLastMonth", SameDayLastMonth, false}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(RatingScreenTest, ProviderDailyEntryOfAnEarlierDateAddsNoRow) {
    Answer("ScoreDaily", LeaderboardTimeScope::Today, {Score("Ann", 900, 1)},
           Score("Tester", 500, 8, SameDayLastMonth()));
    // As elsewhere, false before opening leads to the daily tab.
    panel->IsDailyOpen = false;
    Open();
    // Comparing day numbers alone would let last month's 500 through, since both dates fall on the
    // same day of their month.
    EXPECT_EQ((std::vector<RowView>{{"1", "Ann", "900", false}}), Rows(true));
}

TEST_F(RatingScreenTest, RankMinusOneIsNumberedByPositionAndZeroScoresAreHidden) {
    // Bob's rank of -1 means no usable rank, so he shows his position, 2. Cid is hidden for a
    // score of 0, and being the player makes no difference.
    Answer("Score", LeaderboardTimeScope::AllTime,
           {Score("Ann", 900, 1), Score("Bob", 800, -1), Score("Cid", 0, 3)}, Score("Cid", 0, 3));
    Open();
    EXPECT_EQ((std::vector<RowView>{{"1", "Ann", "900", false}, {"2", "Bob", "800", false}}),
              Rows(false));
}

TEST_F(RatingScreenTest, APlayerWithNothingScoredSeesTheEmptyNoticeNotAnEndlessLoad) {
    Open();  // no provider score, local Record 0: the only row is hidden
    EXPECT_TRUE(Rows(false).empty());
    EXPECT_FALSE(Up(panel->_loadIndicator));
    EXPECT_TRUE(Up(panel->_emptyObj));
}

TEST_F(RatingScreenTest, TabsAlternateFromAllTimeOnEachReopen) {
    Open();
    EXPECT_FALSE(panel->IsDailyOpen);
    EXPECT_TRUE(Up(&panel->_container->GetGameObject()));
    EXPECT_FALSE(Up(&panel->_containerDaily->GetGameObject()));
    // White is the caption colour of the tab that is not showing; after the reopen it is the
    // all-time caption that is white.
    EXPECT_EQ(eng::Color::White(), panel->_dailyText->GetColor());
    Reopen();
    EXPECT_TRUE(panel->IsDailyOpen);
    EXPECT_TRUE(Up(&panel->_containerDaily->GetGameObject()));
    EXPECT_EQ(eng::Color::White(), panel->_allTimeText->GetColor());
    Reopen();
    EXPECT_FALSE(panel->IsDailyOpen);
}

TEST_F(RatingScreenTest, EachOpenLoadsTheShownBoardOnce) {
    Open();
    ShowDaily();
    // Going back to a board already loaded during this visit sends no new query, so the count
    // stays at two.
    ASSERT_TRUE(panel->_allTime->Press());
    RunSeconds(0.2);
    ASSERT_EQ(2u, games->ScoreQueries.size());
    EXPECT_EQ("Score", games->ScoreQueries[0].Id);
    EXPECT_EQ(LeaderboardTimeScope::AllTime, games->ScoreQueries[0].TimeScope);
    EXPECT_EQ("ScoreDaily", games->ScoreQueries[1].Id);
    EXPECT_EQ(LeaderboardTimeScope::Today, games->ScoreQueries[1].TimeScope);
    EXPECT_EQ(RatingScreen::QUERY_SIZE, games->ScoreQueries[1].QuerySize);
    // The all-time tab was showing last, so this opens the daily one. The earlier daily result is
    // not reused across visits, which makes the third query.
    Reopen();  // daily again, loaded anew
    EXPECT_EQ(3u, games->ScoreQueries.size());
}

TEST_F(RatingScreenTest, ListingFailureKeepsLoadingAndATabSwitchTriesAgain) {
    games->BoardsError = "offline";
    Open();
    // Without the list of boards nothing can be shown, so the indicator stays up and CommonUpdated
    // stays false, which leaves the board free to be loaded later.
    EXPECT_TRUE(Up(panel->_loadIndicator));
    EXPECT_FALSE(panel->CommonUpdated);
    EXPECT_EQ(1u,
              log.Count("Test: Request to load leaderboards failed with error. Error: offline"));
    games->BoardsError.clear();
    // The detour through the daily tab makes the next press a real switch back to all time, and
    // that switch starts the new attempt.
    ShowDaily();
    ASSERT_TRUE(panel->_allTime->Press());
    RunSeconds(0.2);
    EXPECT_TRUE(panel->CommonUpdated);
    EXPECT_FALSE(Up(panel->_loadIndicator));
}

TEST_F(RatingScreenTest, ScoresFailureRedrawsThePreviousRows) {
    Answer("Score", LeaderboardTimeScope::AllTime, {Score("Ann", 900, 1), Score("Bob", 800, 2)});
    Open();
    // Only the error is set; the earlier scores remain in the fake answer.
    games->Scores[{"Score", LeaderboardTimeScope::AllTime}].Error = "timeout";
    // This one shows the daily board, whose query does not fail, so the error is logged just once.
    Reopen();
    Reopen();  // all time again, failing
    EXPECT_EQ(1u, log.Count("Test: Failed loading top scores with error : timeout"));
    // The two rows from the first visit are still drawn and the indicator is gone: a failed query
    // shows old data in place of an empty board.
    EXPECT_EQ(2u, Rows(false).size());
    EXPECT_FALSE(Up(panel->_loadIndicator));
}

TEST_F(RatingScreenTest, NotSignedInShowsTheNoticeAndLoadsNothing) {
    games->SignedIn = false;
    Open();
    EXPECT_TRUE(Up(panel->_requireObj));
    // The empty notice stays down, because not being signed in is a different case from having no
    // scores.
    EXPECT_FALSE(Up(panel->_emptyObj));
    EXPECT_TRUE(games->ScoreQueries.empty());
    EXPECT_EQ(1u, log.Count("Test_v: IsAuthenticated : False"));
}

TEST_F(RatingScreenTest, ABoardTheProviderDoesNotListIsShownEmpty) {
    games->Boards = {eng::Leaderboard{"Score"}};
    panel->IsDailyOpen = false;
    Open();
    EXPECT_TRUE(Rows(true).empty());
    EXPECT_FALSE(Up(panel->_loadIndicator));
    EXPECT_TRUE(Up(panel->_emptyObj));
    // The board is missing from the list, so no scores are asked for. The screen goes straight to
    // the empty notice and does not wait for an answer.
    EXPECT_TRUE(games->ScoreQueries.empty());
}

TEST_F(RatingScreenTest, RowsLeftFromALongerFillAreHidden) {
    Answer(
        "Score", LeaderboardTimeScope::AllTime,
        {Score("Ann", 900, 1), Score("Bob", 800, 2), Score("Cid", 700, 3), Score("Dee", 600, 4)});
    Open();
    ASSERT_EQ(4u, Rows(false).size());
    // The count is taken from the panel and not assumed to be four, since a hidden row for the
    // player may have a view as well.
    const std::size_t views = panel->_elements.size();
    Answer("Score", LeaderboardTimeScope::AllTime, {Score("Eve", 950, 1)});
    // The first reopen shows the daily board and the second returns to all time, where the shorter
    // answer is drawn.
    Reopen();
    Reopen();
    EXPECT_EQ((std::vector<RowView>{{"1", "Eve", "950", false}}), Rows(false));
    EXPECT_EQ(views, panel->_elements.size());  // views are reused, never destroyed
}

TEST_F(RatingScreenTest, TheLoadIndicatorStaysUpWhileTheFramesGoOnUntilTheAnswer) {
    // Each answer takes about 20 frames and the two come in turn: the list near frame 20, the
    // scores near frame 40. The checks at 25 and 45 fall on either side of the second.
    games->DelayFrames = 20;
    Answer("Score", LeaderboardTimeScope::AllTime, {Score("Ann", 900, 1)});
    panel->Open().Forget();
    Step(25);  // the list has arrived, the scores have not
    EXPECT_TRUE(Up(panel->_loadIndicator));
    EXPECT_TRUE(Rows(false).empty());
    Step(20);
    EXPECT_FALSE(Up(panel->_loadIndicator));
    EXPECT_EQ(1u, Rows(false).size());
}

TEST_F(RatingScreenTest, AnAnswerArrivingAfterTheCloseIsDropped) {
    games->DelayFrames = 30;
    Answer("Score", LeaderboardTimeScope::AllTime, {Score("Ann", 900, 1)});
    panel->Open().Forget();
    // Two frames are far fewer than the delay of 30, so the first request is still waiting when
    // the panel closes.
    Step(2);
    panel->Close().Forget();
    RunSeconds(1.5);
    // The late answer must leave no trace: the board is not marked as loaded, so the next visit
    // asks again, and no row views were created.
    EXPECT_FALSE(panel->CommonUpdated);
    EXPECT_TRUE(panel->_elements.empty());
}

}  // namespace
