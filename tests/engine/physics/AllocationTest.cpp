/*
 * Packs 80 dynamic balls into a glass, lets the pile settle, then counts heap allocations over 100
 * physics steps while a kinematic ball jumps through it. The counters on the balls add up contact
 * callbacks before and after the measured stretch, which shows that a count of zero was reached
 * with the pile in contact rather than in an idle world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace eng {
namespace {

class StayCounter : public Component {
  public:
    void OnCollisionEnter2D(const Collision2D&) override { ++Count; }
    void OnCollisionStay2D(const Collision2D&) override { ++Count; }
    void OnCollisionExit2D(const Collision2D&) override { ++Count; }
    long Count = 0;
};

class AllocationTest : public testing::PhysicsFixture {};

TEST_F(AllocationTest, StepsOfAFullGlassAllocateNothing) {
    Glass(2.0f, 12.0f);
    std::vector<StayCounter*> counters;
    for (int i = 0; i < 80; ++i) {
        int row = i / 6;
        int column = i % 6;
        // Six columns run from -1.55 to 1.55 and odd rows shift right by 0.1; ball 7 (row 1,
        // column 1) starts at -0.83. The rightmost edge is 1.65 + 0.3 = 1.95, just inside the wall
        // at 2.
        float x = -1.55f + 0.62f * static_cast<float>(column) + (row % 2 == 0 ? 0.0f : 0.1f);
        GameObject* ball =
            Ball("Ball" + std::to_string(i), {x, 0.4f + 0.62f * static_cast<float>(row)},
                 BodyType::Dynamic, 0.3f);
        counters.push_back(ball->AddComponent<StayCounter>());
    }
    // One sphere is carried back and forth across the pile so that contacts keep beginning and
    // ending; it is stirred before counting too, so every buffer has seen its peak.
    GameObject* stirrer = Ball("Stirrer", {0.0f, 20.0f}, BodyType::Kinematic, 0.4f);
    auto stir = [&](int step) {
        stirrer->GetTransform().SetPosition({step % 2 == 0 ? -1.0f : 1.0f, 1.5f});
    };
    RunSeconds(3.0);
    for (int step = 0; step < 50; ++step) {
        stir(step);
        physics->OnFixedStep(Time::FIXED_DELTA);
    }

    long before = 0;
    for (StayCounter* c : counters) {
        before += c->Count;
    }
    long allocations = 0;
    {
        testing::AllocationCounter counter;
        for (int step = 0; step < 100; ++step) {
            stir(step);
            // Steps physics directly instead of running world frames, so the frame loop adds
            // nothing to the count.
            physics->OnFixedStep(Time::FIXED_DELTA);
        }
        allocations = counter.Count();
    }
    long after = 0;
    for (StayCounter* c : counters) {
        after += c->Count;
    }

    EXPECT_EQ(allocations, 0);
    // 100 steps times 80 balls: passing needs more than one callback per ball and step on average.
    EXPECT_GT(after - before, 100L * 80L) << "the pile should be touching on every step";
}

}  // namespace
}  // namespace eng
