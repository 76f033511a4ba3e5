/*
 * Checks which contact messages the physics world sends, to whom, in what order and at which step.
 * The tests place bodies so that they touch, run whole steps, and compare the recorders' log with
 * the messages and step numbers they expect. The world counts steps from the start of a test, so
 * an expected number follows from the steps run so far. A contact goes through one enter, a stay
 * on each later step while it is awake and touching, and one exit; several tests disturb that
 * course by moving, switching off or destroying one side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ContactRecorder.h"
#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::ContactEntry;
using testing::ContactRecorder;
using testing::Select;

class ContactTest : public testing::PhysicsFixture {
  protected:
    std::vector<ContactEntry> log;
};

// Steps at which the receiver got the given message.
std::vector<std::int64_t> Steps(const std::vector<ContactEntry>& entries) {
    std::vector<std::int64_t> steps;
    for (const ContactEntry& e : entries) {
        steps.push_back(e.Step);
    }
    return steps;
}

// Both ends are included: Range(2, 4) is {2, 3, 4}, and a last below first gives an empty list.
// Comparing with it proves that no step was missed or heard twice.
std::vector<std::int64_t> Range(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> steps;
    for (std::int64_t s = first; s <= last; ++s) {
        steps.push_back(s);
    }
    return steps;
}

TEST_F(ContactTest, BeginsOnceThenPersistsOnEveryStepUntilAsleepThenEndsOnce) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    // The floor's top is at y = 0 and the ball's bottom at 0.49 - 0.5 = -0.01, so they touch on
    // step 1 and no fall comes first.
    GameObject* ball = Ball("Ball", {0.0f, 0.49f});
    floor->AddComponent<ContactRecorder>(log);
    ball->AddComponent<ContactRecorder>(log);

    PhysicsSteps(200);
    ASSERT_FALSE(Body(ball).IsAwake()) << "the ball should have come to rest";
    // How long the ball takes to fall asleep is left open within bounds; the count found here then
    // fixes which steps the stays must have.
    const std::size_t stays = Select(log, "Ball", "stay").size();
    ASSERT_GT(stays, 5u);
    ASSERT_LT(stays, 150u) << "a ball asleep on a static floor hears no more stays";
    for (const char* side : {"Ball", "Floor"}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(Steps(Select(log, side, "enter")), std::vector<std::int64_t>{1});
        // Starting right after the enter, ten stays would have to be steps 2 to 11 without a gap.
        EXPECT_EQ(Steps(Select(log, side, "stay")), Range(2, 1 + static_cast<std::int64_t>(stays)));
    }

    // Moving the sleeping ball away has to be noticed by the next step, 201, on both sides.
    ball->GetTransform().SetPosition({0.0f, 5.0f});
    PhysicsSteps(10);
    for (const char* side : {"Ball", "Floor"}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(Steps(Select(log, side, "exit")), std::vector<std::int64_t>{201});
        EXPECT_EQ(Select(log, side, "stay").size(), stays);
    }
}

// Stays of one receiver from one other object, by step.
std::vector<std::int64_t> StaySteps(const std::vector<ContactEntry>& log, const std::string& who,
                                    const std::string& what, const std::string& other) {
    std::vector<std::int64_t> steps;
    for (const ContactEntry& e : Select(log, who, what)) {
        if (e.Other == other) {
            steps.push_back(e.Step);
        }
    }
    return steps;
}

TEST_F(ContactTest, SleepingStackGoesQuietTriggerStaysGoOnAndWakingBringsStaysBack) {
    // The inside is 1.02 wide for balls of width 1, so the stack cannot topple and comes to rest.
    Glass(0.51f, 6.0f);
    GameObject* lower = Ball("Lower", {0.0f, 0.5f});
    GameObject* upper = Ball("Upper", {0.0f, 1.5f});
    // Spans y from -1 to 3 and so covers both balls while they rest in the glass.
    GameObject* zone = Block("Zone", {0.0f, 1.0f}, {4.0f, 4.0f}, true);
    zone->SetTag("Finish");
    lower->AddComponent<ContactRecorder>(log);
    upper->AddComponent<ContactRecorder>(log);

    PhysicsSteps(150);
    ASSERT_FALSE(Body(lower).IsAwake());
    ASSERT_FALSE(Body(upper).IsAwake());
    const auto stacked = StaySteps(log, "Upper", "stay", "Lower");
    ASSERT_FALSE(stacked.empty());
    EXPECT_LT(stacked.back(), 140) << "a sleeping stack must go quiet";
    EXPECT_EQ(stacked, Range(2, stacked.back()));
    EXPECT_EQ(StaySteps(log, "Lower", "stay", "Glass").back(), stacked.back())
        << "asleep against a static glass is quiet as well";
    // A body asleep in a trigger still hears of it every step (an area that ends the game).
    EXPECT_EQ(StaySteps(log, "Upper", "trigger-stay", "Zone"), Range(2, 150));
    EXPECT_EQ(StaySteps(log, "Lower", "trigger-stay", "Zone"), Range(2, 150));

    // Steps 151 to 153 follow, so the last stay of the woken ball has to be the one of step 153.
    Body(upper).WakeUp();
    PhysicsSteps(3);
    EXPECT_EQ(StaySteps(log, "Upper", "stay", "Lower").back(), 153)
        << "a woken body hears its contacts again";
    EXPECT_EQ(StaySteps(log, "Upper", "trigger-stay", "Zone").back(), 153);
    EXPECT_TRUE(StaySteps(log, "Upper", "exit", "Lower").empty()) << "quiet is not apart";
}

// Hears only stays: the other handlers are left to the defaults.
class StayOnly : public Component {
  public:
    void OnCollisionStay2D(const Collision2D&) override {
        Steps.push_back(PhysicsWorld::Current().StepCount());
    }
    std::vector<std::int64_t> Steps;
};

TEST_F(ContactTest, HandlersAddedOrSwitchedDuringAContactHearItFromTheNextStep) {
    physics->SetGravity({0.0f, 0.0f});
    Ball("Left", {-0.45f, 0.0f});
    GameObject* right = Ball("Right", {0.45f, 0.0f});
    right->AddComponent<ContactRecorder>(log);
    PhysicsSteps(3);

    // Steps 1 to 3 are over, so a handler added now starts with the stay of step 4, though it was
    // not there for the enter of this contact.
    auto* late = right->AddComponent<StayOnly>();
    PhysicsSteps(2);
    EXPECT_EQ(late->Steps, Range(4, 5));

    // Disabled for steps 6 and 7 and back for step 8, which leaves the gap in the expected list;
    // the recorder beside it hears 2 to 8 without one.
    late->SetEnabled(false);
    PhysicsSteps(2);
    late->SetEnabled(true);
    PhysicsSteps(1);
    EXPECT_EQ(late->Steps, (std::vector<std::int64_t>{4, 5, 8}));
    EXPECT_EQ(Steps(Select(log, "Right", "stay")), Range(2, 8));
}

TEST_F(ContactTest, EachContactGoesToOneSideInComponentOrderThenToTheOther) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    std::vector<GameObject*> objects{floor};
    // Centres at x = -2, 0 and 2 leave gaps of 1 between the balls, so each touches the floor only
    // and there are three contacts.
    for (int i = 0; i < 3; ++i) {
        objects.push_back(
            Ball("Ball" + std::to_string(i), {-2.0f + 2.0f * static_cast<float>(i), 0.49f}));
    }
    for (GameObject* o : objects) {
        o->AddComponent<ContactRecorder>(log, 1);
        o->AddComponent<ContactRecorder>(log, 2);
    }

    PhysicsSteps(2);
    // Step 1 holds three enters, step 2 three stays: each contact as four messages in a row.
    ASSERT_EQ(log.size(), 24u);
    // Three contacts with two sides and two recorders each make 12 messages a step. The side
    // served first is read from the log, as it may be either, and the rest of its block is checked
    // against it.
    for (std::size_t i = 0; i < log.size(); i += 4) {
        SCOPED_TRACE("message " + std::to_string(i));
        const ContactEntry& first = log[i];
        EXPECT_EQ(log[i].Slot, 1);
        EXPECT_EQ(log[i + 1].Slot, 2);
        EXPECT_EQ(log[i + 1].Receiver, first.Receiver);
        EXPECT_EQ(log[i + 2].Slot, 1);
        EXPECT_EQ(log[i + 3].Slot, 2);
        EXPECT_EQ(log[i + 2].Receiver, first.Other);
        EXPECT_EQ(log[i + 3].Receiver, first.Other);
        EXPECT_EQ(log[i + 2].Other, first.Receiver);
        for (std::size_t k = 1; k < 4; ++k) {
            EXPECT_EQ(log[i + k].What, first.What);
            EXPECT_EQ(log[i + k].Step, first.Step);
        }
    }
}

TEST_F(ContactTest, CollisionNamesTheOtherSideAndTheDirectionOfTheHit) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject* ball = Ball("Ball", {0.0f, 2.0f});
    floor->AddComponent<ContactRecorder>(log);
    ball->AddComponent<ContactRecorder>(log);

    PhysicsSteps(50);
    auto ballEnter = Select(log, "Ball", "enter");
    auto floorEnter = Select(log, "Floor", "enter");
    ASSERT_EQ(ballEnter.size(), 1u);
    ASSERT_EQ(floorEnter.size(), 1u);

    const Collision2D& hit = ballEnter[0].Collision;
    EXPECT_EQ(hit.ThisCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(hit.OtherCollider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(hit.OtherObject, floor);
    // Block adds a collider without a body, so there is none to name; the floor's own entry below
    // does name the ball's.
    EXPECT_EQ(hit.OtherRigidbody, nullptr);
    EXPECT_NEAR(hit.Normal.x, 0.0f, 1e-4f);
    // The normal points from the other side towards the receiver: up for the ball, down for the
    // floor.
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);
    // The other's velocity minus the receiver's: with the floor at 0 and the ball falling at -5,
    // the ball is told +5 and the floor -5.
    EXPECT_GT(hit.RelativeVelocity.y, 4.0f);  // fell about 1.5 units: the floor comes up at it
    ASSERT_GE(hit.PointCount, 1);
    EXPECT_NEAR(hit.Points[0].x, 0.0f, 0.02f);
    EXPECT_NEAR(hit.Points[0].y, 0.0f, 0.1f);

    const Collision2D& felt = floorEnter[0].Collision;
    EXPECT_EQ(felt.OtherRigidbody, &Body(ball));
    EXPECT_NEAR(felt.Normal.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(felt.RelativeVelocity.y, -hit.RelativeVelocity.y);
}

// A receiver whose class says it never reads where it touches.
class PointlessRecorder : public ContactRecorder {
  public:
    using ContactRecorder::ContactRecorder;
    // Nothing else differs from the base, so both kinds of recorder leave the same sort of entries
    // and can share the log.
    static constexpr bool READS_CONTACT_POINTS = false;
};

struct PointsCase {
    const char* Name;
    bool FloorReads;
    bool BallReads;
    bool StayHasPoints;
};

class StayPointsTest : public ContactTest, public ::testing::WithParamInterface<PointsCase> {};

// A stay works out its points for a receiver on either side that reads them, and skips them
// when none does; an enter always has them.
TEST_P(StayPointsTest, AStayHasPointsWhenAReceiverOnEitherSideReadsThem) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject* ball = Ball("Ball", {0.0f, 1.0f});
    auto listen = [this](GameObject* o, bool reads) {
        if (reads) {
            o->AddComponent<ContactRecorder>(log);
        } else {
            o->AddComponent<PointlessRecorder>(log);
        }
    };
    listen(floor, GetParam().FloorReads);
    listen(ball, GetParam().BallReads);
    PhysicsSteps(20);

    const auto enters = Select(log, "Ball", "enter");
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_GE(enters[0].Collision.PointCount, 1);
    // Both sides are held to the same result: when only the floor reads, the ball's stays carry
    // the points too.
    for (const char* side : {"Ball", "Floor"}) {
        SCOPED_TRACE(side);
        const auto stays = Select(log, side, "stay");
        ASSERT_FALSE(stays.empty());
        const Collision2D& last = stays.back().Collision;
        if (GetParam().StayHasPoints) {
            EXPECT_GE(last.PointCount, 1);
            EXPECT_NEAR(std::abs(last.Normal.y), 1.0f, 1e-3f);
        } else {
            EXPECT_EQ(last.PointCount, 0);
            // Without points the normal stays zero as well, so a class that gives up the points
            // cannot rely on it in a stay.
            EXPECT_EQ(last.Normal.y, 0.0f);
        }
        EXPECT_EQ(last.OtherObject->Name(), std::string(side) == "Ball" ? "Floor" : "Ball");
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, StayPointsTest,
                         ::testing::Values(PointsCase{"BothRead", true, true, true},
                                           PointsCase{"OnlyTheOtherSideReads", true, false, true},
                                           PointsCase{"NeitherReads", false, false, false}),
                         [](const ::testing::TestParamInfo<PointsCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(ContactTest, TouchingSeveralEdgePiecesOfOneColliderIsOneContact) {
    GameObject* glass = Glass(1.0f, 3.0f);
    // Its left side is at x = -1 and its bottom at y = 0, so it touches the wall and the floor,
    // two pieces of the same edge collider.
    GameObject* ball =
        Ball("Ball", {-0.5f, 0.5f});  // in the corner: on the floor, against the wall
    glass->AddComponent<ContactRecorder>(log);
    ball->AddComponent<ContactRecorder>(log);

    PhysicsSteps(5);
    EXPECT_EQ(Select(log, "Ball", "enter").size(), 1u);
    EXPECT_EQ(Steps(Select(log, "Ball", "stay")), Range(2, 5));

    // Away from the wall but still on the floor: the contact goes on, with its points.
    ball->GetTransform().SetPosition({0.0f, 0.5f});
    PhysicsSteps(5);
    EXPECT_TRUE(Select(log, "Ball", "exit").empty());
    auto stays = Select(log, "Ball", "stay");
    EXPECT_EQ(Steps(stays), Range(2, 10));
    EXPECT_GE(stays.back().Collision.PointCount, 1);
    EXPECT_NEAR(stays.back().Collision.Normal.y, 1.0f, 1e-3f);

    // Now 1.5 above the floor and clear of both walls: the last piece is gone, and only this ends
    // the contact.
    ball->GetTransform().SetPosition({0.0f, 2.0f});
    PhysicsSteps(1);
    EXPECT_EQ(Select(log, "Ball", "exit").size(), 1u);
}

struct SwitchCase {
    const char* Name;
    void (*Off)(GameObject* ball);
    void (*On)(GameObject* ball);
};

class ContactSwitchTest : public ContactTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ContactSwitchTest, SwitchedOffBodyEndsItsContactsForTheOtherSideAndHearsNothing) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.49f});
    floor->AddComponent<ContactRecorder>(log);
    ball->AddComponent<ContactRecorder>(log);
    PhysicsSteps(3);
    // Only the log starts anew; the world goes on counting, so the next step is 4.
    log.clear();

    GetParam().Off(ball);
    PhysicsSteps(5);
    EXPECT_EQ(Steps(Select(log, "Floor", "exit")), std::vector<std::int64_t>{4});
    EXPECT_TRUE(Select(log, "Floor", "stay").empty());
    EXPECT_TRUE(Select(log, "Ball", "exit").empty());
    EXPECT_TRUE(Select(log, "Ball", "stay").empty());

    log.clear();
    GetParam().On(ball);
    PhysicsSteps(2);
    // Steps 4 to 8 ran while it was off, so this is step 9. Switching back on begins a new
    // contact, with an enter on both sides.
    EXPECT_EQ(Steps(Select(log, "Floor", "enter")), std::vector<std::int64_t>{9});
    EXPECT_EQ(Steps(Select(log, "Ball", "enter")), std::vector<std::int64_t>{9});
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ContactSwitchTest,
    ::testing::Values(
        SwitchCase{"NotSimulated",
                   [](GameObject* b) { b->GetComponent<Rigidbody2D>()->SetSimulated(false); },
                   [](GameObject* b) { b->GetComponent<Rigidbody2D>()->SetSimulated(true); }},
        SwitchCase{"ObjectInactive", [](GameObject* b) { b->SetActive(false); },
                   [](GameObject* b) { b->SetActive(true); }},
        SwitchCase{"ColliderDisabled",
                   [](GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(false); },
                   [](GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(true); }},
        SwitchCase{"BodyComponentDisabled",
                   [](GameObject* b) { b->GetComponent<Rigidbody2D>()->SetEnabled(false); },
                   [](GameObject* b) { b->GetComponent<Rigidbody2D>()->SetEnabled(true); }}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.Name); });

TEST_F(ContactTest, PartnerDestroyedBeforeDeliveryGivesNoExitAndNoCrash) {
    GameObject* floor = Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.49f});
    ball->AddComponent<ContactRecorder>(log);
    PhysicsSteps(3);

    GameObject::Destroy(floor);  // at the end of the next frame, after its step
    PhysicsSteps(40);
    EXPECT_TRUE(Select(log, "Ball", "exit").empty());
    // The floor is still there for step 4, then goes; its contact vanishes without an exit, as
    // there is no partner left to name.
    EXPECT_EQ(Steps(Select(log, "Ball", "stay")), Range(2, 4));
    EXPECT_LT(ball->GetTransform().Position().y, 0.0f) << "nothing holds the ball up any more";
}

}  // namespace
}  // namespace eng
