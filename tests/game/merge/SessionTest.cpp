/*
 * Drives a real game session through its drops, saves, second-chance offer, end, restart and
 * restore, and checks the state left after each. The tests act through the harness: they drop or
 * place spheres, raise the static session events, and then advance game time, because the session
 * does much of its work over later frames. The offer tests follow one path: game over puts the
 * session in a wait state, the panel opens, and the player's answer either clears low ranks or
 * ends the game. The restore tests destroy the harness and build a second one over stored strings,
 * which stands in for closing and reopening the app.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "merge/GameSession.h"
#include "merge/InputController.h"
#include "merge/NextSphereShower.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveData.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "ui/RectTransform.h"

namespace field_testing {
namespace {

class SessionTest : public FieldFixture {
  protected:
    // Spheres in play of the given ranks, in a grid with no gravity so none touch or merge.
    void PlaceApart(const std::vector<int>& ranks, float spacing) {
        // Gravity stays off after this call, so the spheres keep their grid places for the rest of
        // the test unless the game itself moves or removes them.
        field->Physics().SetGravity({0.0f, 0.0f});
        // As many columns as fit in a width of 8 starting at x = -4. A spacing of 2 gives 5
        // columns, from -4 to 4, so ten spheres fill two rows, at y = -6.4 and y = -4.4. A spacing
        // of 1 gives 9 columns, and fifty spheres take six rows.
        const int columns = static_cast<int>(8.0f / spacing) + 1;
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            const float x = -4.0f + spacing * static_cast<float>(static_cast<int>(i) % columns);
            const float y = -6.4f + spacing * static_cast<float>(static_cast<int>(i) / columns);
            field->Place(ranks[i], {x, y});
        }
    }

    std::vector<int> RanksInPlay() {
        std::vector<int> ranks;
        for (SphereView* view : field->InPlay()) {
            ranks.push_back(view->Rank);
        }
        // Sorted so that a comparison doesn't depend on the order in which the field lists its
        // spheres. An expected list must therefore be written in ascending order.
        std::sort(ranks.begin(), ranks.end());
        return ranks;
    }

    bool EndRequested() {
        const auto& opened = field->OpenedPanels();
        // Both halves of the pair must match: an End panel opened with true as its second value
        // would not count here.
        return std::find(opened.begin(), opened.end(), std::pair{UIState::End, false}) !=
               opened.end();
    }
};

// One wait between two drops, and the number of spheres that should be in play afterwards.
struct GuardCase {
    const char* Name;
    // In seconds of game time, counted from the first drop.
    double Gap;
    std::size_t InPlay;
};

class DropGuardTest : public SessionTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DropGuardTest, ASecondDropWithin400MillisecondsIsIgnored) {
    // The two drops are six units apart, so the spheres can't merge and lower the count. With a
    // gap of 0.3 the second drop comes inside the guard and one sphere is in play; with 0.45 it
    // comes after the guard and there are two.
    field->DropAt(-3.0f);
    field->Advance(GetParam().Gap);
    field->DropAt(3.0f);
    field->Advance(0.05);
    EXPECT_EQ(field->InPlay().size(), GetParam().InPlay);
}

// The case name becomes part of the test name, where gtest accepts letters, digits and
// underscores, so the names hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Gaps, DropGuardTest,
                         ::testing::Values(GuardCase{"After300ms", 0.3, 1},
                                           GuardCase{"After450ms", 0.45, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SessionTest, EachWaitingSphereIsTheOneTheMarkerShowed) {
    NextSphereShower& shower = *field->Mode().Field.Hud.NextSphere;
    ASSERT_NE(field->Waiting(), nullptr);
    for (int drop = 0; drop < 8; ++drop) {
        // Read before the drop, because the drop turns this announced sphere into the waiting one
        // and a new index is drawn for the marker.
        const auto next = field->Session().NextSpawnIndex();
        ASSERT_TRUE(next.has_value());
        // The index runs one below the rank: -1 stands for rank 0 and 3 for rank 4. The same + 1
        // picks the marker position and the expected rank below, so an index of -1 means position
        // 0 and a waiting sphere of rank 0.
        ASSERT_GE(*next, -1);
        ASSERT_LE(*next, 3);
        EXPECT_EQ(shower._hendler->GetTransform().Parent(),
                  &shower._positions[static_cast<std::size_t>(*next + 1)]->GetTransform());
        field->DropAt(-3.5f + static_cast<float>(drop));
        // Longer than the 400 ms drop guard, so the next pass's drop is accepted.
        field->Advance(0.45);
        ASSERT_NE(field->Waiting(), nullptr);
        EXPECT_EQ(field->Waiting()->Rank, *next + 1);
        EXPECT_EQ(field->Waiting()->GetTransform().Parent(), field->Session()._tempSpawnPoint);
    }
}

TEST_F(SessionTest, TheSavedFieldHoldsTheSpheresInPlayButNeverTheWaitingOne) {
    field->Advance(0.5);
    auto saved = LocalSave::LoadSpheresState();
    // A save must already exist at this point, and be empty: a missing save and a save without
    // spheres are different results.
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->empty());
    field->DropAt(2.0f);
    field->Advance(1.0);
    saved = LocalSave::LoadSpheresState();
    ASSERT_TRUE(saved.has_value());
    // One entry, for the dropped sphere. A waiting sphere that was saved as well would make it
    // two.
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ((*saved)[0].Rank, field->InPlay().front()->Rank);
}

// A field to place, and the ranks that should be left once the ad has been watched.
struct ChanceCase {
    const char* Name;
    std::vector<int> Ranks;
    // In ascending order, since it is compared with the sorted list from RanksInPlay.
    std::vector<int> Kept;
    float Spacing;
};

class SecondChanceTest : public SessionTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(SecondChanceTest, WatchingTheAdRemovesTheLowestRanksAndPlayGoesOn) {
    const ChanceCase& c = GetParam();
    PlaceApart(c.Ranks, c.Spacing);
    field->Ads().Answer = AdvertisementStatus::Completed;
    SessionsControl::OnGameOver.Raise(GameType::Default);
    // The wait state is set while the event is being raised, before any time passes; the panel
    // needs the 0.6 s that follow.
    ASSERT_TRUE(field->Session().IsWaitState);
    field->Advance(0.6);
    ASSERT_TRUE(field->SecondChance().IsOpen);

    field->SecondChance().ViewAD();
    // The wait grows with the field, by 0.1 s a sphere between two fixed margins: 2.2 s for ten
    // spheres and 6.2 s for fifty. A larger case needs no change here.
    field->Advance(0.6 + 0.1 * static_cast<double>(c.Ranks.size()) + 0.6);

    EXPECT_EQ(RanksInPlay(), c.Kept);
    // Worked out from the two lists, so that the message must agree with the spheres left: ten
    // placed and two kept expects 8 removed, fifty placed and eight kept expects 42, and a lone
    // sphere expects 0.
    const std::size_t removed = c.Ranks.size() - c.Kept.size();
    EXPECT_EQ(log.Count("Game restored, from " + std::to_string(c.Ranks.size()) + " was destroed " +
                        std::to_string(removed)),
              1u);
    // The session writes this line at error level in the normal course of an offer, so its
    // presence here is expected and exactly one is required.
    EXPECT_EQ(log.Count("Wait for choice call", eng::LogLevel::Error), 1u);
    EXPECT_TRUE(field->Record().IsUseAttempt);
    EXPECT_FALSE(field->Session().IsWaitState);
    EXPECT_FALSE(field->SecondChance().GetGameObject().ActiveSelf());
    EXPECT_FALSE(EndRequested());
    EXPECT_TRUE(field->Aim().IsPlaying);
}

// The rank comes first and the count second, the reverse of the vector constructor it calls:
// Repeat(1, 8) is eight spheres of rank 1.
std::vector<int> Repeat(int rank, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), rank);
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three cases cover a mixed field where the two highest ranks survive, a crowded one where the
// eight spheres of rank 1 outlast all 42 of rank 0, and a field of a single sphere, which must not
// be emptied.
INSTANTIATE_TEST_SUITE_P(
    Fields, SecondChanceTest,
    ::testing::Values(ChanceCase{"Ten", {4, 0, 3, 1, 2, 0, 4, 1, 3, 2}, {4, 4}, 2.0f},
                      // From 40 on all but the 8 highest stay.
                      ChanceCase{"Fifty", Concat(Repeat(1, 8), Repeat(0, 42)), Repeat(1, 8), 1.0f},
                      ChanceCase{"One", {3}, {3}, 2.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SessionTest, DecliningTheOfferEndsTheGame) {
    // Scored before the game ends, so that the end screen's figure can be checked against a known
    // 40.
    ScoreListner::OnAddPoints.Raise(40);
    PlaceApart({2, 3}, 2.0f);
    SessionsControl::OnGameOver.Raise(GameType::Default);
    field->Advance(0.6);
    field->SecondChance().ClosePanel();
    field->Advance(1.5);

    EXPECT_EQ(log.Count("Wait for choice call", eng::LogLevel::Error), 1u);
    EXPECT_GE(log.Count("End Game default", eng::LogLevel::Error), 1u);
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(field->Record().FailCount, 1);
    EXPECT_FALSE(field->Record().IsUseAttempt) << "the next game has its chance again";
    EXPECT_TRUE(field->Session().IsEnded);
    EXPECT_TRUE(field->Aim().IsEnded);
    EXPECT_FALSE(field->Aim().IsPlaying);
    EXPECT_TRUE(field->Score().isEnded);
    EXPECT_EQ(field->End().ScoreData(), 40);
    EXPECT_FALSE(field->Session().GetGameObject().ActiveSelf())
        << "the field is hidden behind the end screen";
    // The fallback holds one element, so a missing save fails the check as well: the save has to
    // be there and hold no spheres.
    EXPECT_TRUE(
        LocalSave::LoadSpheresState().value_or(std::vector<SerializedSphereData>{1}).empty());
    for (SphereView* view : field->Session().pool->GetAllActiveObjects()) {
        EXPECT_TRUE(view->_isFinished);
    }
}

TEST_F(SessionTest, ASphereStillInTheZoneAfterTheChanceEndsTheGameAtOnce) {
    PlaceApart(Repeat(0, 10), 1.6f);
    // Halfway between the rim and the top of the zone. Its rank, 4, is the highest on the field,
    // so clearing the lowest ranks leaves it where it is.
    SphereView* stuck =
        field->Place(4, {3.0f, (FieldLayout::RIM_Y + FieldLayout::ZONE_TOP_Y) * 0.5f});
    stuck->_rb->SetGravityScale(0.0f);
    // With the burn time this far below zero, three physics steps are enough to bring on the wait
    // state. Here the game over comes from the sphere itself, not from a raised event.
    stuck->BurnTime = -100.0f;
    field->PhysicsSteps(3);
    ASSERT_TRUE(field->Session().IsWaitState);
    field->SecondChance().ViewAD();
    field->Advance(0.6 + 1.0 + 1.0);
    // Ten spheres of rank 0 and the stuck one make 11; with 8 removed, three stay, and the stuck
    // one is among them.
    EXPECT_EQ(log.Count("Game restored, from 11 was destroed 8"), 1u);
    EXPECT_TRUE(stuck->IsActive());
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(field->Record().FailCount, 1);
    EXPECT_EQ(field->Ads().Requests, 1) << "no second offer";
}

TEST_F(SessionTest, AFailedAdEndsTheGameAsIfDeclined) {
    PlaceApart({1}, 2.0f);
    field->Ads().Answer = AdvertisementStatus::NotLoaded;
    SessionsControl::OnGameOver.Raise(GameType::Default);
    field->SecondChance().ViewAD();
    field->Advance(1.5);
    EXPECT_TRUE(EndRequested());
    // No sphere is removed, as the clearing belongs to an ad that was watched to its end.
    EXPECT_EQ(RanksInPlay().size(), 1u);
}

TEST_F(SessionTest, AnInterruptedGameComesBackWithItsFieldRotationsAndScore) {
    ScoreListner::OnAddPoints.Raise(30);
    field->DropAt(-3.0f);
    field->Advance(0.6);
    field->DropAt(2.5f);
    field->Advance(3.0);
    const auto saved = LocalSave::LoadSpheresState();
    ASSERT_TRUE(saved.has_value());
    ASSERT_FALSE(saved->empty());
    const int score = field->Score().Score();
    // Copied out, together with the saved list and the score, while the first harness is still
    // alive to be asked.
    auto stored = field->StoredStrings();

    // The app is closed and started again.
    field.reset();
    FieldHarnessDef again;
    again.StoredStrings = stored;
    // The session is started by hand below, so the restore runs from the stored strings at a known
    // point.
    again.StartGame = false;
    field = std::make_unique<FieldHarness>(again);
    SessionsControl::OnStartSession.Raise(GameType::Default);

    std::vector<SphereView*> restored = field->InPlay();
    ASSERT_EQ(restored.size(), saved->size());
    // Compared by index, which also requires the restore to keep the order of the save.
    for (std::size_t i = 0; i < restored.size(); ++i) {
        const SerializedSphereData& record = (*saved)[i];
        eng::Transform& t = restored[i]->GetTransform();
        EXPECT_EQ(restored[i]->Rank, record.Rank);
        EXPECT_FLOAT_EQ(t.LocalPosition().x, record.PositionX);
        EXPECT_FLOAT_EQ(t.LocalPosition().y, record.PositionY);
        // The save holds a whole quaternion while the field turns about Z, so the two are compared
        // as degrees, with a small tolerance for the conversion.
        const eng::Quaternion q{record.QuaternionX, record.QuaternionY, record.QuaternionZ,
                                record.QuaternionW};
        EXPECT_NEAR(t.LocalRotationZ(), q.ZDegrees(), 0.01f);
    }
    EXPECT_EQ(field->Score().Score(), score);
    field->Advance(0.3);
    EXPECT_NE(field->Waiting(), nullptr);
}

TEST_F(SessionTest, RestartClearsTheFieldTheScoreAndCentresTheAim) {
    ScoreListner::OnAddPoints.Raise(20);
    field->DropAt(3.0f);
    field->Advance(1.0);
    SessionsControl::OnRestart.Raise();
    field->Advance(0.3);
    EXPECT_TRUE(field->InPlay().empty());
    EXPECT_EQ(field->Score().Score(), 0);
    // The drop at x = 3 had moved the aim, so a zero here shows that the restart brought it back.
    EXPECT_FLOAT_EQ(field->Session()._tempSpawnPoint->LocalPosition().x, 0.0f);
    EXPECT_NE(field->Waiting(), nullptr);
    EXPECT_TRUE(
        LocalSave::LoadSpheresState().value_or(std::vector<SerializedSphereData>{1}).empty());
}

TEST_F(SessionTest, PauseShowsTheFieldOnlyWhileTrue) {
    // The event's argument says whether the field is shown: false hides it and true brings it
    // back.
    SessionsControl::OnPause.Raise(false);
    EXPECT_FALSE(field->Session().GetGameObject().ActiveSelf());
    SessionsControl::OnPause.Raise(true);
    EXPECT_TRUE(field->Session().GetGameObject().ActiveSelf());
}

// A saved field of 1,000 spheres (no game can make one) restores only what the glass can hold,
// says so, and the game still runs: a game second stays a matter of milliseconds.
TEST_F(SessionTest, ASavedFieldBeyondTheGlassIsCutToWhatItHolds) {
    std::vector<SerializedSphereData> spheres(1000);
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        // Ranks cycle through 1, 2 and 3, and the positions form 50 rows of 20, 0.4 apart across
        // and 0.3 apart upwards, from y = -7 to about 7.7.
        spheres[i].Rank = 1 + static_cast<int>(i % 3);
        spheres[i].PositionX = -4.0f + static_cast<float>(i % 20) * 0.4f;
        spheres[i].PositionY = -7.0f + static_cast<float>(i / 20) * 0.3f;
        spheres[i].QuaternionW = 1.0f;
    }
    std::string text;
    SerializedSphereData::ListToText(spheres, text);
    field.reset();
    FieldHarnessDef again;
    // The same two entries a real save leaves behind: the field as text, and the running score.
    again.StoredStrings = {{"runtime", text}, {"ScoreRuntime", "40"}};
    again.StartGame = false;
    field = std::make_unique<FieldHarness>(again);
    SessionsControl::OnStartSession.Raise(GameType::Default);

    const std::size_t capacity = field->Session().GlassCapacity();
    // The bounds keep the capacity meaningful: a huge one would make the cut pointless, and a tiny
    // one would cut fields that ordinary play can reach.
    ASSERT_LT(capacity, 400u);
    ASSERT_GT(capacity, 80u);  // a full glass of play still comes back whole
    EXPECT_EQ(field->InPlay().size(), capacity);
    EXPECT_EQ(log.CountContaining("Saved field holds 1000 spheres"), 1u);
    field->Advance(1.0);
    // At most, not equal: merges during this second may lower the count.
    EXPECT_LE(field->InPlay().size(), capacity);
}

// A saved sphere far outside the glass (no play puts one there) comes back inside it, against
// the wall it was beyond; one inside stays where it was; one line says how many were moved.
TEST_F(SessionTest, ASavedSphereOutsideTheGlassIsMovedInside) {
    struct Case {
        float X;
        float Y;
        bool Moved;
    };
    // The last two cases sit close to the side limit for rank 1: 4.7 from the centre counts as
    // outside and is moved, 4.5 does not. The values of 1e30 check that huge coordinates still end
    // up at a wall. Four of the six are moved, the number the warning must give.
    const Case cases[] = {
        {1.0f, -6.0f, false}, {1e30f, -1e30f, true}, {-1e30f, 0.0f, true},
        {0.0f, 1e30f, true},  {-4.7f, -6.0f, true},  {4.5f, -7.1f, false},
    };
    std::vector<SerializedSphereData> spheres;
    for (const Case& c : cases) {
        SerializedSphereData sphere;
        sphere.Rank = 1;
        sphere.PositionX = c.X;
        sphere.PositionY = c.Y;
        sphere.QuaternionW = 1.0f;
        spheres.push_back(sphere);
    }
    std::string text;
    SerializedSphereData::ListToText(spheres, text);
    field.reset();
    FieldHarnessDef again;
    again.StoredStrings = {{"runtime", text}, {"ScoreRuntime", "10"}};
    again.StartGame = false;
    field = std::make_unique<FieldHarness>(again);
    SessionsControl::OnStartSession.Raise(GameType::Default);

    const std::vector<SphereView*> restored = field->InPlay();
    ASSERT_EQ(restored.size(), std::size(cases));
    for (std::size_t i = 0; i < restored.size(); ++i) {
        SCOPED_TRACE(i);
        const eng::Vector3 at = restored[i]->GetTransform().LocalPosition();
        if (cases[i].Moved) {
            EXPECT_GT(at.x, -FieldLayout::GLASS_HALF_WIDTH);
            EXPECT_LT(at.x, FieldLayout::GLASS_HALF_WIDTH);
            EXPECT_GT(at.y, FieldLayout::FLOOR_Y);
            EXPECT_LT(at.y, FieldLayout::ZONE_TOP_Y);
        } else {
            // Exact equality on purpose: a sphere that was inside must come through the text and
            // the restore with its position unchanged.
            EXPECT_EQ(at.x, cases[i].X);
            EXPECT_EQ(at.y, cases[i].Y);
        }
    }
    // Moved against the wall it was beyond.
    EXPECT_GT(restored[1]->GetTransform().LocalPosition().x, 3.0f);
    EXPECT_LT(restored[1]->GetTransform().LocalPosition().y, -6.0f);
    EXPECT_LT(restored[2]->GetTransform().LocalPosition().x, -3.0f);
    EXPECT_GT(restored[3]->GetTransform().LocalPosition().y, 5.0f);
    EXPECT_EQ(
        log.Count("4 saved spheres lay outside the glass; moved inside it", eng::LogLevel::Warning),
        1u);
    field->Advance(1.0);
    // The moved spheres must also stay between the walls once physics has run, not just at the
    // moment of the restore.
    for (SphereView* view : field->InPlay()) {
        EXPECT_LT(std::abs(view->GetTransform().LocalPosition().x), FieldLayout::GLASS_HALF_WIDTH);
    }
}

}  // namespace
}  // namespace field_testing
