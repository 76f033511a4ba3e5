/*
 * Steps the engine's frames by hand and checks on which frame suspended coroutines resume, in what
 * order and with what result. A routine runs to its first wait as soon as it is called; after that
 * it moves on when a test steps frames, cancels its token or completes its source. Routines report
 * through references to the test's locals, so those locals must stay alive while a routine can
 * still resume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "async/Async.h"
#include "core/Log.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class AsyncTest : public testing::EngineFixture {};

Task<void> WaitThenSet(int ms, TimeKind kind, bool& done) {
    co_await async::Delay(ms, kind);
    done = true;
}

TEST_F(AsyncTest, ScaledDelayStandsStillAtTimeScaleZeroAndResumesWhereItStopped) {
    bool done = false;
    WaitThenSet(1000, TimeKind::Scaled, done).Forget();
    // Half of the 1 s passes, then 5 s at scale zero add nothing. The next 0.45 s bring the total
    // to 0.95, still short, and the last 0.06 to 1.01.
    RunSeconds(0.5);
    Time::SetTimeScale(0.0f);
    RunSeconds(5.0);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0f);
    RunSeconds(0.45);
    EXPECT_FALSE(done);
    RunSeconds(0.06);
    EXPECT_TRUE(done);
}

TEST_F(AsyncTest, UnscaledDelayIgnoresTheTimeScale) {
    bool done = false;
    Time::SetTimeScale(0.0f);
    WaitThenSet(1000, TimeKind::Unscaled, done).Forget();
    // The scale is zero throughout, so only unscaled time can end this wait: 1000 ms is 60 frames,
    // and it must not end on the 59th.
    Step(59);
    EXPECT_FALSE(done);
    Step(1);
    EXPECT_TRUE(done);
}

TEST_F(AsyncTest, DelayEndsOnTheFrameItsTimeIsReached) {
    bool done = false;
    WaitThenSet(1000, TimeKind::Scaled, done).Forget();
    Step(59);
    EXPECT_FALSE(done);
    // Sixty steps of 1/60 may add up to slightly less than 1 in floating point; the wait must
    // still end on this frame and not one later.
    Step(1);  // 60 frames of 1/60 s
    EXPECT_TRUE(done);
}

Task<void> RecordWhenDone(int ms, TimeKind kind, CancellationToken token, int name,
                          std::vector<std::pair<int, std::int64_t>>& log) {
    // A negative time picks the next-frame wait, which takes no token here.
    if (ms < 0) {
        co_await async::NextFrame();
    } else {
        co_await async::Delay(ms, kind, token);
    }
    log.emplace_back(name, Time::FrameCount());
}

// Waits are kept in order of their end rather than scanned every frame; each must still end on
// its own frame, and waits that end on one frame resume in the order they began waiting.
TEST_F(AsyncTest, ManyWaitsEachEndOnTheirFrameInTheOrderTheyBegan) {
    struct Wait {
        int Name;
        int Ms;  // -1: the next frame
        TimeKind Kind;
        bool Cancellable;
        std::int64_t EndFrame;
    };
    // A frame lasts about 16.7 ms, so 17 ms needs two frames and 250 ms needs 15. A delay of 0
    // still waits for frame 1, as the next-frame wait does.
    const std::vector<Wait> waits = {
        {1, 1000, TimeKind::Scaled, false, 60},   {2, 250, TimeKind::Unscaled, false, 15},
        {3, 17, TimeKind::Scaled, false, 2},      {4, 1000, TimeKind::Scaled, true, 60},
        {5, -1, TimeKind::Scaled, false, 1},      {6, 250, TimeKind::Scaled, false, 15},
        {7, 1000, TimeKind::Unscaled, false, 60}, {8, 0, TimeKind::Scaled, false, 1},
        {9, 500, TimeKind::Scaled, false, 30},    {10, 1000, TimeKind::Scaled, false, 60},
    };
    // Never cancelled: it only sends one wait through the cancellable form, to check that it keeps
    // its place among the plain ones.
    CancellationTokenSource never;
    std::vector<std::pair<int, std::int64_t>> log;
    // End frames in the table count from here, as the frame counter need not start at zero.
    const std::int64_t start = Time::FrameCount();
    for (const Wait& w : waits) {
        RecordWhenDone(w.Ms, w.Kind, w.Cancellable ? never.Token() : CancellationToken::None(),
                       w.Name, log)
            .Forget();
    }
    // One frame past the last end, so a wait that ends a frame late is logged with the wrong frame
    // instead of being absent.
    Step(61);
    std::vector<std::pair<int, std::int64_t>> expected;
    // Frames in the outer loop and table order in the inner one give the expected log: names 5 and
    // 8 on frame 1, then 3 on frame 2, and 1, 4, 7 and 10 on frame 60.
    for (std::int64_t frame = 1; frame <= 61; ++frame) {
        for (const Wait& w : waits) {
            if (w.EndFrame == frame) {
                expected.emplace_back(w.Name, start + frame);
            }
        }
    }
    EXPECT_EQ(log, expected);
}

Task<void> CancellableWait(CancellationToken token, WaitResult& result, bool& done) {
    result = co_await async::Delay(10000, token);
    done = true;
}

TEST_F(AsyncTest, CancelledDelayEndsEarlyAndSaysSo) {
    CancellationTokenSource source;
    // Starts as the opposite of what is expected, so a result that was never written fails the
    // test.
    WaitResult result = WaitResult::Completed;
    bool done = false;
    CancellableWait(source.Token(), result, done).Forget();
    Step(3);
    EXPECT_FALSE(done);
    source.Cancel();
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(result, WaitResult::Cancelled);
}

// What the real-time loop asks before it slows to its idle rate: a timed wait, cancellable or
// not, only sets when the next frame is due; a next-frame wait or a condition needs every frame.
TEST_F(AsyncTest, OnlyNextFrameWaitsAndConditionsNeedEveryFrame) {
    Scheduler& scheduler = Scheduler::Current();
    CancellationTokenSource source;
    WaitResult cancellable = WaitResult::Completed;
    bool cancelledDone = false;
    CancellableWait(source.Token(), cancellable, cancelledDone).Forget();  // 10 s
    bool plain = false;
    WaitThenSet(4000, TimeKind::Scaled, plain).Forget();
    EXPECT_FALSE(scheduler.HasFrameWaits());
    // Of the 10 s and 4 s waits, the nearer one counts.
    EXPECT_NEAR(scheduler.SecondsToNextTimedWait(TimeKind::Scaled), 4.0, 1e-6);
    RunSeconds(5.0);
    EXPECT_TRUE(plain);
    // The 4 s wait is over and the other has 5 s left; the tolerance is a little more than one
    // frame.
    EXPECT_NEAR(scheduler.SecondsToNextTimedWait(TimeKind::Scaled), 5.0, 0.02);
    // With no unscaled wait pending, the answer is a huge number rather than zero, which would
    // read as due now.
    EXPECT_GT(scheduler.SecondsToNextTimedWait(TimeKind::Unscaled), 1e8);

    bool condition = false;
    bool resumed = false;
    // The flags are parameters and not captures: a capture would live in the lambda object, which
    // is gone after this statement, while parameters are kept in the coroutine's frame.
    [](bool& condition, bool& resumed) -> Task<void> {
        co_await async::WaitUntil([&condition] { return condition; });
        resumed = true;
    }(condition, resumed)
                                              .Forget();
    EXPECT_TRUE(scheduler.HasFrameWaits());
    condition = true;
    Step(1);
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(scheduler.HasFrameWaits());
    source.Cancel();
    Step(1);
    EXPECT_TRUE(cancelledDone);
    EXPECT_EQ(cancellable, WaitResult::Cancelled);
}

Task<int> Answer() {
    co_await async::NextFrame();
    co_return 42;
}

Task<void> Chain(std::vector<std::string>& log) {
    log.push_back("start");
    int value = co_await Answer();
    log.push_back("got " + std::to_string(value));
    co_await async::EndOfFrame();
    log.push_back("end of frame");
}

TEST_F(AsyncTest, TasksAreEagerAndAwaitOtherTasksAcrossFrames) {
    std::vector<std::string> log;
    Task<void> task = Chain(log);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // ran up to its first wait
    EXPECT_FALSE(task.IsCompleted());
    // One step carries the whole chain: the next-frame wait ends, the 42 reaches the awaiting
    // routine, and its end-of-frame wait is met by the end of that same frame.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "got 42", "end of frame"}));
    EXPECT_TRUE(task.IsCompleted());
}

Task<void> WaitForFlag(const bool& flag, bool& done) {
    co_await async::WaitUntil([&flag] { return flag; });
    done = true;
}

TEST_F(AsyncTest, WaitUntilResumesOnceThePredicateHolds) {
    bool flag = false;
    bool done = false;
    WaitForFlag(flag, done).Forget();
    Step(5);
    EXPECT_FALSE(done);
    flag = true;
    Step();
    EXPECT_TRUE(done);
}

Task<void> Throws() {
    co_await async::NextFrame();
    throw std::runtime_error("broken routine");
}

TEST_F(AsyncTest, ExceptionEscapingAFireAndForgetTaskIsLogged) {
    LogCapture capture;
    // The throw comes after a wait, so it happens during the step and has no caller to reach.
    Throws().Forget();
    Step();
    EXPECT_EQ(
        capture.Count("Unhandled exception in an async routine: broken routine", LogLevel::Error),
        1u);
}

Task<void> CatchesChild(std::string& caught) {
    try {
        co_await Throws();
    } catch (const std::exception& e) {
        caught = e.what();
    }
}

TEST_F(AsyncTest, AwaitingAFaultedTaskRethrows) {
    LogCapture capture;
    std::string caught;
    CatchesChild(caught).Forget();
    Step();
    EXPECT_EQ(caught, "broken routine");
    // An exception handed to an awaiter counts as handled, so it must not be logged as well.
    EXPECT_EQ(capture.CountContaining("Unhandled exception"), 0u);
}

TEST_F(AsyncTest, CompletionSourceResumesItsAwaiter) {
    TaskCompletionSource<int> source;
    int got = 0;
    auto waiter = [](Task<int> t, int& out) -> Task<void> { out = co_await t; };
    waiter(source.GetTask(), got).Forget();
    EXPECT_EQ(got, 0);
    // The waiter resumes inside this call, as no frame is stepped before `got` is checked. The
    // second result is refused and leaves the first in place.
    EXPECT_TRUE(source.SetResult(5));
    EXPECT_FALSE(source.SetResult(6));
    EXPECT_EQ(got, 5);
}

TEST_F(AsyncTest, TeardownDestroysRoutinesThatWillNeverResume) {
    bool done = false;
    WaitThenSet(60000, TimeKind::Scaled, done).Forget();
    std::vector<std::string> log;
    Chain(log).Forget();
    // Three routines are suspended here, since Chain is itself waiting on Answer.
    EXPECT_GE(async::LiveFrameCount(), 2u);
    async::DestroyAllSuspended();
    EXPECT_EQ(async::LiveFrameCount(), 0u);
    // The scheduler must drop its entries too, or a later step would resume a frame that has been
    // freed.
    EXPECT_EQ(scheduler->PendingCount(), 0u);
    Step(2);  // nothing resumes a destroyed frame
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace eng
