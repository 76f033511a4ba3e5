/*
 * Checks that verifying a replay in a child process turns every kind of bad ending into an
 * ordinary outcome with an error text. The first test sends good, broken and hostile scripted
 * replays through IsolatedReplayVerifier, which runs the server binary under CPU, memory and
 * wall-clock limits. The second covers the JSON form of an outcome by itself, without a child.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "IsolatedReplayVerifier.h"
#include "ScriptedReplayVerifier.h"

namespace BoardServer {
namespace {

// Only a view of the string: the text has to live until the call that uses it returns.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each hostile replay takes down only its own child process; this process goes on.
TEST(IsolatedReplayVerifierTest, AHostileReplayEndsOnlyItsOwnChild) {
    ScriptedReplayVerifier scripted;
    IsolationLimits limits;
    // The limits are staggered: a busy loop should use up its second of CPU time before the 1.5
    // seconds of wall clock, while a sleeping child uses hardly any CPU and can only be caught by
    // the latter.
    limits.CpuSeconds = 1;
    limits.MemoryMb = 256;
    limits.Wall = std::chrono::milliseconds(1500);
    IsolatedReplayVerifier isolated(
        scripted, {BOARD_SERVER_BINARY, "--verify-one", "--verifier", "scripted"}, limits);
    // The recorded score is fixed at 100, so the default replays to the same figure, and passing
    // 90 makes the game diverge.
    auto make = [](const std::string& behave, std::int64_t replayed = 100) {
        return ScriptedReplayVerifier::Make("1.0.0", "Endless", 100, 60, replayed, behave);
    };
    struct Case {
        const char* What;
        std::string Replay;
        bool Ok;
        std::vector<std::string> Errors;  // one of them is part of the error
    };
    const std::vector<Case> cases = {
        {"a good game", make(""), true, {""}},
        {"a diverging game", make("", 90), false, {"diverges"}},
        {"a crash", make("crash"), false, {"crashed"}},
        // On a loaded machine the wall clock may run out before the CPU time does.
        {"a busy loop", make("hang"), false, {"CPU time", "timed out"}},
        {"a sleep past the wall clock", make("") + "sleep_ms=5000\n", false, {"timed out"}},
        {"a memory hog", make("memory"), false, {"memory"}},
        {"not a replay", "garbage", false, {"not a replay"}},
        {"an empty file", "", false, {"empty"}},
        {"an oversized file", make("") + std::string(5u << 20, 'x'), false, {"too large"}},
    };
    for (const auto& c : cases) {
        // Recognises the case by the behaviour line in the replay's own text.
        if (c.Replay.find("behave=memory") != std::string::npos && AddressSpaceIsReserved()) {
            continue;  // no memory limit in this build
        }
        const auto start = std::chrono::steady_clock::now();
        ReplayOutcome outcome = isolated.Verify(Bytes(c.Replay), ReplayCaps{});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.Ok, c.Ok) << c.What << ": " << outcome.Error;
        EXPECT_TRUE(std::any_of(
            c.Errors.begin(), c.Errors.end(),
            [&](const std::string& part) { return outcome.Error.find(part) != std::string::npos; }))
            << c.What << ": " << outcome.Error;
        // Well above the wall limit to allow for a slow machine, yet below the 5 seconds the
        // sleeper asks for, so waiting for that child to finish by itself would fail.
        EXPECT_LT(took, std::chrono::seconds(4)) << c.What;
    }
    // The outcome of a good game carries its figures back from the child.
    ReplayOutcome good = isolated.Verify(Bytes(make("")), ReplayCaps{});
    EXPECT_EQ(good.Replayed.Score, 100);
    EXPECT_EQ(good.Recorded.Frames, 60u);
    EXPECT_EQ(good.Replayed.Mode, "Endless");
}

// The values are picked to be awkward: quotes and a newline need escaping, and a score of nine
// billion doesn't fit 32 bits.
TEST(IsolatedReplayVerifierTest, OutcomesSurviveTheTripThroughJson) {
    ReplayOutcome outcome;
    outcome.Ok = false;
    outcome.Error = "diverged \"here\"\n";
    outcome.FirstDivergingFrame = 4321;
    outcome.Recorded.Score = 9'000'000'000;
    outcome.Recorded.FieldHash = "00ff";
    outcome.Replayed.Frames = 18000;
    auto back = OutcomeFromJson(OutcomeToJson(outcome));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Error, outcome.Error);
    EXPECT_EQ(back->FirstDivergingFrame, 4321);
    EXPECT_EQ(back->Recorded.Score, 9'000'000'000);
    EXPECT_EQ(back->Recorded.FieldHash, "00ff");
    EXPECT_EQ(back->Replayed.Frames, 18000u);
    // No text at all, missing keys, an array in place of an object and a string where a boolean
    // belongs: each must give an empty result, not an exception.
    for (const char* bad : {"", "{}", "[1]", "{\"ok\":\"yes\",\"recorded\":{},\"replayed\":{}}"}) {
        EXPECT_FALSE(OutcomeFromJson(bad)) << bad;
    }
}

}  // namespace
}  // namespace BoardServer
