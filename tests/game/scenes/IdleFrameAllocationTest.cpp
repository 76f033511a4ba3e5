#include <gtest/gtest.h>

#include <memory>

#include "GameLife.h"
#include "services/FakeAdMediation.h"
#include "support/AllocationCounter.h"

namespace scenes_testing {
namespace {

class IdleFrameAllocationTest : public GameLife {
  protected:
    // The whole game drawing offscreen, with ads that load (an ad network without fill asks
    // again and again, which is not a still screen).
    void StartDrawing() {
        Options options;
        options.Draws = true;
        options.BeforeBootstrap = [] {
            eng::Services::SetAds(std::make_unique<eng::FakeAdMediation>());
        };
        Start(options);
    }
    // Heap allocations made on the frame's thread by `seconds` of frames.
    long AllocationsOver(double seconds) {
        eng::testing::AllocationCounter counter(eng::testing::AllocationCounter::Threads::This);
        RunSeconds(seconds);
        return counter.Count();
    }
};

// A frame that has nothing to do (a still menu, a glass whose spheres have come to rest) takes
// no memory from the heap.
TEST_F(IdleFrameAllocationTest, AStillMenuAndASettledGlassAllocateNothing) {
    StartDrawing();
    RunSeconds(3.0);  // the menu's entry animations are over
    EXPECT_EQ(AllocationsOver(2.0), 0) << "a still menu";

    Play();
    for (int drop = 0; drop < 6; ++drop) {
        Drop(drop % 2 == 0 ? 380.0f : 700.0f);
        RunSeconds(0.6);
    }
    RunSeconds(15.0);  // the pile comes to rest and the field's delayed save is handed on
    ASSERT_FALSE(SpheresInPlay().empty());
    EXPECT_EQ(AllocationsOver(2.0), 0) << "a settled glass";
}

}  // namespace
}  // namespace scenes_testing
