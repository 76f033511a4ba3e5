/*
 * Runs a physics world step by step and checks which trigger callbacks reach the objects on both
 * sides of an overlap. Recorders on the zones and the ball feed one log held by the fixture, which
 * Select filters by object name and event kind. A watcher on the ball separately notes the step
 * number of each stay, so the tests can compare the two records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContactRecorder.h"
#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::ContactEntry;
using testing::ContactRecorder;
using testing::Select;

// Counts the steps on which its object stays inside an area tagged "Finish".
class FinishWatcher : public Component {
  public:
    void OnTriggerStay2D(Collider2D& other) override {
        if (other.GetGameObject().CompareTag("Finish")) {
            Steps.push_back(PhysicsWorld::Current().StepCount());
        }
    }
    std::vector<std::int64_t> Steps;
};

class TriggerTest : public testing::PhysicsFixture {
  protected:
    GameObject* Zone(std::string_view name, Vector2 at, Vector2 size, std::string_view tag) {
        GameObject* zone = Block(name, at, size, true);
        zone->SetTag(tag);
        zone->AddComponent<ContactRecorder>(log);
        return zone;
    }

    std::vector<ContactEntry> log;
};

// An empty list fails too, so a watcher that was never called cannot pass. For example {3, 4, 5}
// passes, while {3, 5} fails because 5 is not 3 + 1.
bool Consecutive(const std::vector<std::int64_t>& steps) {
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i] != steps[i - 1] + 1) {
            return false;
        }
    }
    return !steps.empty();
}

TEST_F(TriggerTest, FallingThroughAnAreaEntersStaysEveryStepAndExitsWithoutBeingStopped) {
    Zone("FailZone", {0.0f, 2.0f}, {4.0f, 1.0f}, "Finish");
    // Same place and size as FailZone but another tag: the log must treat both alike, while the
    // watcher must count only the first.
    Zone("Decor", {0.0f, 2.0f}, {4.0f, 1.0f}, "Untagged");
    GameObject* ball = Ball("Ball", {0.0f, 4.0f});
    auto* watcher = ball->AddComponent<FinishWatcher>();
    ball->AddComponent<ContactRecorder>(log);

    PhysicsSteps(60);
    EXPECT_LT(ball->GetTransform().Position().y, 0.0f) << "a trigger must not hold the ball";
    for (const char* zone : {"FailZone", "Decor"}) {
        SCOPED_TRACE(zone);
        auto enters = Select(log, zone, "trigger-enter");
        auto stays = Select(log, zone, "trigger-stay");
        auto exits = Select(log, zone, "trigger-exit");
        ASSERT_EQ(enters.size(), 1u);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(enters[0].Other, "Ball");
        ASSERT_FALSE(stays.empty());
        // The enter and exit steps carry no stay of their own. Entering on step 20 and leaving on
        // step 30 must give stays on 21 to 29, which is 30 - 20 - 1 = 9.
        EXPECT_EQ(stays.front().Step, enters[0].Step + 1);
        EXPECT_EQ(stays.back().Step, exits[0].Step - 1);
        EXPECT_EQ(stays.size(), static_cast<std::size_t>(exits[0].Step - enters[0].Step - 1));
    }
    EXPECT_EQ(Select(log, "Ball", "trigger-enter").size(), 2u);
    EXPECT_EQ(watcher->Steps.size(), Select(log, "FailZone", "trigger-stay").size());
    EXPECT_TRUE(Consecutive(watcher->Steps));
    EXPECT_TRUE(Select(log, "Ball", "enter").empty()) << "trigger contacts are not collisions";
}

TEST_F(TriggerTest, BodyRestingInsideAnAreaStaysOnEveryStepAfterFallingAsleep) {
    Block("Floor", {0.0f, -0.5f}, {10.0f, 1.0f});
    Zone("FailZone", {0.0f, 0.5f}, {4.0f, 1.0f}, "Finish");
    GameObject* ball = Ball("Ball", {0.0f, 0.49f});
    auto* watcher = ball->AddComponent<FinishWatcher>();

    PhysicsSteps(150);
    ASSERT_FALSE(Body(ball).IsAwake());
    // The ball starts inside the zone, so step 1 is the enter and the stays run from step 2 to
    // step 150, 149 in all, including those after it fell asleep.
    EXPECT_EQ(watcher->Steps.size(), 149u);
    EXPECT_TRUE(Consecutive(watcher->Steps));
    EXPECT_EQ(watcher->Steps.back(), 150);
}

}  // namespace
}  // namespace eng
