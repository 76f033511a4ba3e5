/*
 * Checks how merge points become score, coins, combo and records. OnAddPoints carries the points
 * of a merge to the score listener, which times them by the wall clock: quick merges raise a
 * coefficient that multiplies both score and coins. EndSession then compares the total with the
 * stored daily and all-time records and reports improvements to the game services. The fixture
 * supplies its own balance values, so the expected numbers do not depend on the shipped ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/GameObject.h"
#include "merge/GameBalanceSettings.h"
#include "merge/ParticleHandler.h"
#include "merge/ScoreListner.h"
#include "persistence/SaveData.h"
#include "services/FakeGameServices.h"
#include "shell/panels/EndGame.h"
#include "ui/Text.h"

namespace field_testing {
namespace {

class ScoreListnerTest : public FieldFixture {
  protected:
    void SetUp() override {
        // The base creates the field that the lines below modify, so it has to run first.
        FieldFixture::SetUp();
        balance.IncomeMultiplier = 10;
        balance.ComboTime = 1000;
        // A combo step is points / 40, at most 0.5: 10 points add 0.25, while 40 or 400 add 0.5.
        balance.ComboDivider = 40.0f;
        balance.ComboMaxClamp = 0.5f;
        // The field keeps a pointer to a member of this fixture; the base TearDown destroys the
        // field before that member goes away.
        field->Score().settings = &balance;
        // Ten seconds ahead is well past the combo time of 1000 ms, so a first merge at 0 ms opens
        // a new run.
        start = eng::Clock::UtcNow().AddSeconds(10.0);
    }

    // A merge worth `points`, `ms` milliseconds of wall-clock time after the first one.
    void MergeAt(int ms, int points) {
        // The clock is set before the event because the gap is measured when the points arrive.
        // Dividing by 1000.0 keeps the milliseconds; integer division would drop them.
        eng::Clock::SetUtcNow(start.AddSeconds(ms / 1000.0));
        ScoreListner::OnAddPoints.Raise(points);
    }

    eng::ui::Text& Combo() { return *field->Score()._comboObj; }

    GameBalanceSettings balance;
    eng::DateTime start;
};

TEST_F(ScoreListnerTest, TheThirdQuickMergeRaisesTheCoefficientAndIsPaidWithIt) {
    // Long after the start: this merge begins the run, the next ones are quick.
    MergeAt(0, 10);
    MergeAt(300, 10);
    MergeAt(600, 10);
    // Two quick merges after the first are not enough; the coefficient moves on the third.
    EXPECT_FLOAT_EQ(field->Score().CurrentCoef(), 1.0f);
    EXPECT_FALSE(Combo().GetGameObject().ActiveSelf());
    MergeAt(900, 10);
    EXPECT_FLOAT_EQ(field->Score().CurrentCoef(), 1.25f);
    // The fourth merge is already paid at the raised coefficient: 10 * 1.25 = 12.5, which counts
    // as 12, making 42 in all.
    EXPECT_EQ(field->Score().Score(), 10 + 10 + 10 + 12);
    EXPECT_TRUE(Combo().GetGameObject().ActiveSelf());
    EXPECT_EQ(Combo().GetText(), "combo x1.2");
    EXPECT_TRUE(field->Mode().Field.Particles->IsPlaying(5));
    EXPECT_EQ(field->Score()._scoreText->GetText(), "42");
    EXPECT_EQ(field->Score()._scoreScreenText->GetText(), "42");
}

// 400 / 40 = 10 is clamped to 0.5 a step. The first three merges add nothing and the last three
// add 0.5 each: 1 + 1.5 = 2.5.
TEST_F(ScoreListnerTest, EachComboStepIsClampedButTheCoefficientKeepsGrowing) {
    for (int i = 0; i < 6; ++i) {
        MergeAt(200 * i, 400);
    }
    EXPECT_FLOAT_EQ(field->Score().CurrentCoef(), 2.5f);
    EXPECT_EQ(Combo().GetText(), "combo x2.5");
}

struct GapCase {
    const char* Name;
    // Milliseconds between the fourth merge, at 300 ms, and the fifth.
    int Gap;
    float Coef;
};

class ComboGapTest : public ScoreListnerTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ComboGapTest, AGapOfComboTimeOrMoreResetsTheCombo) {
    for (int i = 0; i < 4; ++i) {
        MergeAt(100 * i, 10);
    }
    ASSERT_FLOAT_EQ(field->Score().CurrentCoef(), 1.25f);
    // A gap of 999 ms continues the run, 1.25 + 0.25 = 1.5; at exactly 1000 ms the coefficient is
    // back to 1.
    MergeAt(300 + GetParam().Gap, 10);
    EXPECT_FLOAT_EQ(field->Score().CurrentCoef(), GetParam().Coef);
}

INSTANTIATE_TEST_SUITE_P(Gaps, ComboGapTest,
                         ::testing::Values(GapCase{"JustInside", 999, 1.5f},
                                           GapCase{"Exactly", 1000, 1.0f},
                                           GapCase{"Longer", 5000, 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct CoinCase {
    const char* Name;
    int Points;
    int Coins;
};

class CoinTest : public ScoreListnerTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinTest, CoinsArePointsOverTheIncomeDivisorRoundedHalfUp) {
    const int before = field->Record().Coins;
    MergeAt(0, GetParam().Points);
    EXPECT_EQ(field->Record().Coins - before, GetParam().Coins);
}

INSTANTIATE_TEST_SUITE_P(Points, CoinTest,
                         ::testing::Values(CoinCase{"TwentyFive", 25, 3},
                                           CoinCase{"TwentyFour", 24, 2}, CoinCase{"Five", 5, 1},
                                           CoinCase{"Four", 4, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScoreListnerTest, CoinsFollowTheComboCoefficient) {
    MergeAt(0, 40);
    MergeAt(100, 40);
    MergeAt(200, 40);
    // Read after three merges, so the difference is the fourth merge's coins alone. Its step of 40
    // / 40 = 1 is clamped to 0.5.
    const int before = field->Record().Coins;
    MergeAt(300, 40);  // coefficient 1.5: 40 points, 4 coins × 1.5
    EXPECT_EQ(field->Record().Coins - before, 6);
}

struct TextCase {
    float Coef;
    const char* Shown;
};

// TextCase has no Name, so the constrained printer in FieldChecks.h does not accept it.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.Coef;
}

class ComboTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ComboTextTest, OneDecimalHalvesToEvenNoTrailingZero) {
    EXPECT_EQ(ScoreListner::ComboText(GetParam().Coef), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Coefficients, ComboTextTest,
                         ::testing::Values(TextCase{1.25f, "combo x1.2"},
                                           TextCase{1.75f, "combo x1.8"},
                                           TextCase{1.5f, "combo x1.5"}, TextCase{2.0f, "combo x2"},
                                           TextCase{1.96f, "combo x2"},
                                           // The float nearest 3.35 lies just below it.
                                           TextCase{3.35f, "combo x3.3"}));

TEST_F(ScoreListnerTest, TheComboLabelHidesComboTimeAfterTheLatestStep) {
    for (int i = 0; i < 4; ++i) {
        ScoreListner::OnAddPoints.Raise(10);
        field->Advance(0.2);
    }
    ASSERT_TRUE(Combo().GetGameObject().ActiveSelf());
    field->Advance(0.5);
    // The fourth merge came at 0.6 s and would hide the label at 1.6 s. This one comes at 1.3 s
    // and moves that to 2.3 s, so the label is still up at 2.1 s and gone at 2.7 s.
    ScoreListner::OnAddPoints.Raise(10);  // a newer step takes the label over
    field->Advance(0.8);
    EXPECT_TRUE(Combo().GetGameObject().ActiveSelf());
    field->Advance(0.6);
    EXPECT_FALSE(Combo().GetGameObject().ActiveSelf());
}

TEST_F(ScoreListnerTest, AnArcadeGameIsNotScored) {
    // Set before StartSession, so the session begins as arcade and the points raised afterwards
    // leave the score at 0.
    field->Score().SetGameType(GameType::Arcade);
    field->Score().StartSession();
    ScoreListner::OnAddPoints.Raise(50);
    EXPECT_EQ(field->Score().Score(), 0);
}

// The daily record is kept per local calendar day: a record stored on the same day number of
// another month or year is not today's.
struct DailyCase {
    const char* Name;
    eng::DateTime Stored;  // local, +03:00
    int Score;
    bool NewDailyRecord;
};

constexpr int OFFSET = 180;

eng::DateTime Local(int y, int mo, int d, int h) {
    return eng::DateTime::FromParts(y, mo, d, h, 0, 0, eng::DateTimeKind::Local, OFFSET);
}

class DailyRecordTest : public ScoreListnerTest, public ::testing::WithParamInterface<DailyCase> {};

// A record of today falls only to a higher score: 100 against 100 changes nothing, 101 does. A
// record that is not today's is replaced even by 0. One stamped 18:00 when it is 15:00 is not
// today's either, so 40 replaces it.
TEST_P(DailyRecordTest, TheDailyRecordIsTodaysBestByCalendarDate) {
    eng::DateTime::OverrideLocalOffset(OFFSET);
    // 2026-12-22 15:00 local.
    eng::Clock::SetUtcNow(eng::DateTime::FromParts(2026, 12, 22, 12, 0, 0, eng::DateTimeKind::Utc));
    field->GameServices().SignedIn = true;
    SaveData& record = field->Record();
    record.DailyRecord = 100;
    record.DailyRecordDate = GetParam().Stored;
    // Higher than the scores in the table, so the all-time record is not beaten and a report can
    // only be the daily one.
    record.Record = 1000;
    ScoreListner::OnAddPoints.Raise(GetParam().Score);

    field->Score().EndSession();
    // The outcome of a report is handled over frames, so some must run before the log is read.
    field->Frames(3);

    const bool reported = !field->GameServices().Reports.empty();
    EXPECT_EQ(reported, GetParam().NewDailyRecord);
    if (GetParam().NewDailyRecord) {
        EXPECT_EQ(record.DailyRecord, GetParam().Score);
        EXPECT_EQ(record.DailyRecordDate.Day(), 22);
        EXPECT_EQ(field->GameServices().Reports.front(),
                  (eng::FakeGameServices::ScoreReport{"ScoreDaily", GetParam().Score}));
        EXPECT_EQ(log.Count("Request to submit score finished successfully."), 1u);
    } else {
        EXPECT_EQ(record.DailyRecord, 100);
        EXPECT_EQ(record.DailyRecordDate, GetParam().Stored);
    }
    EXPECT_EQ(field->End().ScoreData(), GetParam().Score);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DailyRecordTest,
    ::testing::Values(DailyCase{"SameDayEqualScore", Local(2026, 12, 22, 8), 100, false},
                      DailyCase{"SameDayHigherScore", Local(2026, 12, 22, 8), 101, true},
                      DailyCase{"YesterdayAnyScore", Local(2026, 12, 21, 20), 0, true},
                      DailyCase{"SameDayNumberLastMonth", Local(2026, 11, 22, 8), 40, true},
                      DailyCase{"SameDayNumberLastYear", Local(2025, 12, 22, 8), 40, true},
                      DailyCase{"NeverSet", eng::DateTime::MinValue(), 0, true},
                      DailyCase{"LaterTodayClockMovedBack", Local(2026, 12, 22, 18), 40, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScoreListnerTest, ABetterScoreIsTheAllTimeRecordAndAFailedReportIsLogged) {
    field->GameServices().SignedIn = true;
    field->GameServices().ReportError = "offline";
    field->Record().Record = 50;
    ScoreListner::OnAddPoints.Raise(60);
    field->Score().EndSession();
    // The second end finds 60 already stored and not beaten, so it must add no further report.
    field->Score().EndSession();
    field->Frames(3);
    EXPECT_EQ(field->Record().Record, 60);
    // Both records improve, so both boards get a report, the daily one first. The local record is
    // 60 although the reports fail.
    EXPECT_EQ(field->GameServices().Reports,
              (std::vector<eng::FakeGameServices::ScoreReport>{{"ScoreDaily", 60}, {"Score", 60}}));
    EXPECT_EQ(log.Count("Request to submit score failed with error: offline"), 2u);
}

}  // namespace
}  // namespace field_testing
