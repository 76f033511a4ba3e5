#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Clock.h"
#include "core/World.h"

// The real clock as the frame loop latches it: still through a frame, moved by exactly the
// frame's length, and set back to the system clock when it strays.
namespace {

class RealClockTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Clock::UseReal(); }
    void TearDown() override { eng::Clock::UseReal(); }
};

std::int64_t Ticks(double seconds) {
    return static_cast<std::int64_t>(seconds *
                                     static_cast<double>(eng::DateTime::TICKS_PER_SECOND));
}

TEST_F(RealClockTest, HoldsStillThroughAFrameAndMovesByItsLength) {
    eng::World world;
    world.Step(1.0 / 60.0);
    const std::int64_t first = eng::Clock::UtcNow().Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(first, eng::Clock::UtcNow().Ticks()) << "the clock moved inside a frame";
    // Frames of the lengths a real loop measures: the clock follows them to the tick.
    std::int64_t expected = first;
    for (double dt : {0.0123, 0.0167, 0.0331, 0.0004}) {
        world.Step(dt);
        expected += Ticks(dt);
        EXPECT_EQ(expected, eng::Clock::UtcNow().Ticks()) << dt;
    }
    EXPECT_LT(std::llabs(eng::Clock::UtcNow().Ticks() - eng::Clock::SystemUtcNow().Ticks()),
              Ticks(eng::Clock::RESYNC_SECONDS));
}

TEST_F(RealClockTest, AClockThatStraysIsSetToTheSystemClockAtTheNextFrame) {
    eng::World world;
    world.Step(1.0 / 60.0);
    // Frames far longer than the time that passed (the loop's own lengths are trusted).
    world.Step(3 * eng::Clock::RESYNC_SECONDS);
    const std::int64_t system = eng::Clock::SystemUtcNow().Ticks();
    EXPECT_GT(eng::Clock::UtcNow().Ticks() - system, Ticks(eng::Clock::RESYNC_SECONDS));
    world.Step(0.0);
    EXPECT_LT(std::llabs(eng::Clock::UtcNow().Ticks() - eng::Clock::SystemUtcNow().Ticks()),
              Ticks(0.5));
}

TEST_F(RealClockTest, BeforeAnyFrameItIsTheSystemClock) {
    const std::int64_t before = eng::Clock::SystemUtcNow().Ticks();
    const std::int64_t now = eng::Clock::UtcNow().Ticks();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, Ticks(0.5));
}

}  // namespace
