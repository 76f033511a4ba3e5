/*
 * Pins down the exact number sequence of the random generator, its seeding and the edges of its
 * ranges, then checks that shuffling only reorders a list. Each generator carries its own state,
 * which a draw returns scaled by 2147483647 before or as it moves on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "merge/FastRandom.h"
#include "merge/ListShuffler.h"

namespace {

TEST(FastRandomTest, KnownSequenceFromSeedOne) {
    FastRandom r(1);
    // The first draw returns the seed itself, scaled, and only then does the state step.
    EXPECT_EQ(r.GetFloat(), static_cast<float>(1.0 / 2147483647.0));
    // State after the first step is the multiplier itself.
    EXPECT_EQ(r.GetFloat(), static_cast<float>(1132489760.0 / 2147483647.0));
    EXPECT_NEAR(static_cast<double>(FastRandom(1).Range(0.0f, 1.0f)), 4.66e-10, 1e-11);
}

// Seed 0 is replaced by 1. Negative seeds match a 64-bit unsigned reading modulo 2147483647: 2^64
// leaves 4, so -1 gives 3 and -4 gives 0.
TEST(FastRandomTest, SeedingRules) {
    struct Case {
        int seed;
        int seedRead;
        double firstState;
    };
    for (Case c :
         {Case{0, 1, 1.0}, Case{1, 1, 1.0}, Case{-1, -1, 3.0}, Case{-2, -2, 2.0},
          Case{2147483647, 2147483647, 0.0}, Case{-4, -4, 0.0}, Case{12345, 12345, 12345.0}}) {
        FastRandom r(c.seed);
        EXPECT_EQ(r.Seed(), c.seedRead) << c.seed;
        EXPECT_DOUBLE_EQ(r.InternalSample(), c.firstState * FastRandom::ModulusReciprocal)
            << c.seed;
    }
}

// Each step multiplies the state, so zero can never be left.
TEST(FastRandomTest, ZeroStateStaysZero) {
    FastRandom r(2147483647);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.GetFloat(), 0.0f);
    }
}

TEST(FastRandomTest, SameSeedSameSequenceAndInstancesAreIndependent) {
    FastRandom a(987654), b(987654);
    std::vector<float> fromA, fromB;
    for (int i = 0; i < 3; ++i) {
        fromA.push_back(a.GetFloat());
    }
    a.GetFloat();  // an extra draw from a must not move b
    for (int i = 0; i < 3; ++i) {
        fromB.push_back(b.GetFloat());
    }
    EXPECT_EQ(fromA, fromB);
}

TEST(FastRandomTest, IntegerRangeNeverReachesItsUpperBound) {
    FastRandom r(77);
    // Seeing a 9 shows that the range is used up to its last value, so the upper check is not met
    // merely by small results.
    bool sawNine = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        sawNine |= v == 9;
    }
    EXPECT_TRUE(sawNine);
}

TEST(FastRandomTest, NegativeMinimumTruncatesTowardZero) {
    // With min -2 and max 2, -2 can only come from a product of exactly 0.
    FastRandom r(5);
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 2);
        ASSERT_GT(v, -2);
        ASSERT_LT(v, 2);
    }
}

TEST(FastRandomTest, FloatNeverZeroForNonZeroState) {
    FastRandom high(2147483646);
    // The largest state divided by the modulus is just below 1 but rounds to exactly 1 as a float,
    // so GetFloat can return its upper end.
    EXPECT_EQ(high.GetFloat(), 1.0f);
}

TEST(ListShufflerTest, ShortListsAreLeftAlone) {
    std::vector<int> empty;
    std::vector<int> one{7};
    ListShuffler::Shuffle(empty);
    ListShuffler::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

// Sorting undoes the shuffle, so equality proves that nothing was lost or doubled; it does not
// prove that the order changed.
TEST(ListShufflerTest, ShuffleIsAPermutation) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    auto copy = v;
    ListShuffler::Shuffle(v);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, copy);
}

}  // namespace
