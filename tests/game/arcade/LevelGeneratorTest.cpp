/*
 * Checks how a seed and a list of patterns become a wall of blocks. Random draws pick patterns,
 * cell operations and a start value, and the patterns are folded into one grid in that order. The
 * layout step may invert a nearly empty grid, then lists the blocks, shares out the hit points and
 * places a window in the bottom row. The tests follow this path from the single operations to the
 * whole layout and end with the authored levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "arcade/ArcadeAssets.h"
#include "arcade/TestBlockGenerator.h"
#include "core/Random.h"
#include "merge/FastRandom.h"

namespace {

using Gen = TestBlockGenerator;

// Every cell given must lie inside the size; cells not listed stay 0.
CellGrid Filled(Vector2Int size, std::initializer_list<Vector2Int> cells) {
    CellGrid grid(size.x, size.y);
    for (Vector2Int c : cells) {
        grid.At(c.x, c.y) = 1;
    }
    return grid;
}

// With identical patterns it no longer matters which one a draw picks. The result then depends
// only on the operations and the start value.
std::vector<PatternData> Repeated(const CellGrid& pattern, int count) {
    std::vector<PatternData> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(i, pattern);
    }
    return list;
}

// The first seed from 1 up whose combination satisfies `wanted`.
template <class Pred>
int FindSeed(const std::vector<PatternData>& patterns, Pred wanted) {
    // Searching for a seed avoids fixed numbers that would go stale if the draws changed. If none
    // fits, the test is marked as failed and seed 1 is returned so the caller can still run.
    for (int seed = 1; seed < 20000; ++seed) {
        if (wanted(Gen::CombineCells(patterns, seed, Gen::DEFAULT_PATTERNS_MAX_COUNT))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

TEST(CellOperationsTest, TruthTables) {
    struct Case {
        const char* name;
        Gen::OnAlg op;
        bool r00, r01, r10, r11;
    };
    // The columns are the results for (0,0), (0,1), (1,0) and (1,1). Three operations depend on
    // the order of their arguments, so swapped operands show up: Impl is true only for (1,0), Chet
    // only for (0,1), and NChet returns its first argument.
    const Case cases[] = {
        {"Kon", &Gen::GetKon, false, false, false, true},
        {"Dis", &Gen::GetDis, false, true, true, true},
        {"CDis", &Gen::GetCDis, false, true, true, false},
        {"Impl", &Gen::GetImpl, false, false, true, false},
        {"Equal", &Gen::GetEqual, true, false, false, true},
        {"WeightLow", &Gen::GetWeightLow, false, false, false, false},
        {"Chet", &Gen::GetChet, false, true, false, false},
        {"NChet", &Gen::GetNChet, false, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(0, 0), c.r00) << c.name;
        EXPECT_EQ(c.op(0, 1), c.r01) << c.name;
        EXPECT_EQ(c.op(1, 0), c.r10) << c.name;
        EXPECT_EQ(c.op(1, 1), c.r11) << c.name;
    }
}

TEST(CellOperationsTest, DrawValuesMapToOperations) {
    const Gen::OnAlg expected[] = {&Gen::GetCDis,  &Gen::GetKon,       &Gen::GetDis,
                                   &Gen::GetEqual, &Gen::GetWeightLow, &Gen::GetNChet,
                                   &Gen::GetChet,  &Gen::GetImpl,      &Gen::GetImpl,
                                   &Gen::GetImpl,  &Gen::GetImpl};
    // The draw can round to either end, so there are eleven values, not ten. Those from 7 to 10
    // all give Impl.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(Gen::OperationFor(k), expected[k]) << k;
    }
}

TEST(MergeSecondTest, FoldsPatternsInOrderFromTheStartValue) {
    const Vector2Int size{3, 6};
    const CellGrid a = Filled(size, {{0, 0}, {1, 0}});
    const CellGrid b = Filled(size, {{1, 0}, {2, 0}});
    // 0 | a = a; a ≠ b leaves the two ends.
    CellGrid xorred = Gen::MergeSecond({&a, &b}, {&Gen::GetDis, &Gen::GetCDis}, false);
    EXPECT_EQ(xorred, Filled(size, {{0, 0}, {2, 0}}));
    // From all ones, "equal" keeps exactly the pattern's filled cells.
    EXPECT_EQ(Gen::MergeSecond({&a}, {&Gen::GetEqual}, true), a);
    // A weight-low step empties the field whatever came before.
    CellGrid wiped =
        Gen::MergeSecond({&a, &b, &a}, {&Gen::GetDis, &Gen::GetWeightLow, &Gen::GetDis}, true);
    EXPECT_EQ(wiped, a);
    EXPECT_EQ(Gen::MergeSecond({&a, &b}, {&Gen::GetDis, &Gen::GetWeightLow}, true).Filled(), 0);
}

TEST(ReverceTest, InvertsOnlyTheFirstSixRows) {
    // Seven rows, one more than is inverted, with one set cell in the first, the sixth and the
    // seventh.
    CellGrid grid = Filled({2, 7}, {{0, 0}, {1, 5}, {0, 6}});
    Gen::Reverce(grid);
    EXPECT_EQ(grid.At(0, 0), 0);
    EXPECT_EQ(grid.At(1, 0), 1);
    EXPECT_EQ(grid.At(1, 5), 0);
    EXPECT_EQ(grid.At(0, 5), 1);
    EXPECT_EQ(grid.At(0, 6), 1);  // row 6 untouched
    EXPECT_EQ(grid.At(1, 6), 0);
}

TEST(LevelLayoutTest, DrawsPicksThenOperationsThenStartValue) {
    // Distinct single-cell patterns show which pattern each draw picked.
    std::vector<PatternData> patterns;
    for (int i = 0; i < 4; ++i) {
        patterns.emplace_back(i, Filled({4, 6}, {{i, 0}}));
    }
    for (int seed : {1, 7, 424242, -99, 2000000011}) {
        // Repeats the generator's draws with the same random source. With a maximum of one pattern
        // there are exactly three: the pick, the operation and the start value. Reordering them in
        // the generator would change the wall of every saved seed.
        FastRandom r(seed);
        // Scaled by the last index, 3, and rounded below, so 1.4 picks pattern 1 and 2.6 picks
        // pattern 3.
        const float pick = r.GetFloat() * 3.0f;
        const float op = r.GetFloat() * 10.0f;
        // The comparison is made in double on purpose to match exactly: the float nearest to 0.6
        // is slightly above the double 0.6, so a draw of that value counts as greater here but
        // would not in float.
        const bool oneFirst = static_cast<double>(r.GetFloat()) > 0.6;
        const CellGrid& chosen = patterns[static_cast<std::size_t>(std::nearbyint(pick))].Pattern;
        const CellGrid expected = Gen::MergeSecond(
            {&chosen}, {Gen::OperationFor(static_cast<int>(std::nearbyint(op)))}, oneFirst);
        EXPECT_EQ(Gen::CombineCells(patterns, seed, 1), expected) << seed;
    }
}

TEST(LevelLayoutTest, SameSeedSameWallWhateverTheWindowDraw) {
    std::string error;
    std::optional<std::vector<PatternData>> patterns = ArcadeAssets::LoadPatterns(error);
    ASSERT_TRUE(patterns) << error;
    for (int seed : {3, 1234567, -5, 987654321}) {
        // Only the engine's general random source differs between the two layouts. Cells and
        // blocks must not depend on it; the window may, so the two windows are not compared.
        eng::Random::Seed(1);
        const LevelLayout a = Gen::Layout(*patterns, seed, 345, Gen::DEFAULT_PATTERNS_MAX_COUNT);
        eng::Random::Seed(2);
        const LevelLayout b = Gen::Layout(*patterns, seed, 345, Gen::DEFAULT_PATTERNS_MAX_COUNT);
        EXPECT_EQ(a.Cells, b.Cells) << seed;
        EXPECT_EQ(a.Blocks, b.Blocks) << seed;
        ASSERT_FALSE(a.Blocks.empty());
        // Creation order: column by column, rows upward within a column.
        for (std::size_t i = 1; i < a.Blocks.size(); ++i) {
            const Vector2Int p = a.Blocks[i - 1].pose, q = a.Blocks[i].pose;
            EXPECT_TRUE(p.x < q.x || (p.x == q.x && p.y < q.y)) << seed;
        }
        EXPECT_EQ(a.BlockHp, Gen::ShareHp(345, static_cast<int>(a.Blocks.size())));
        // A window needs an open cell in the bottom row, so it never replaces a block.
        if (a.Window) {
            EXPECT_EQ(a.Cells.At(a.Window->Poses.x, 0), 0) << seed;
            EXPECT_EQ(a.Window->Poses.y, 0);
        }
    }
}

TEST(LevelLayoutTest, NearEmptyWallIsInverted) {
    const CellGrid three = Filled(ArcadeAssets::GRID_SIZE, {{0, 0}, {3, 2}, {7, 5}});
    const std::vector<PatternData> patterns = Repeated(three, 3);
    // Some draws give an empty or a full grid instead. The seed must be one whose combined grid
    // still has just the three cells, before the layout step looks at it.
    const int seed = FindSeed(patterns, [](const CellGrid& g) { return g.Filled() == 3; });
    const LevelLayout layout = Gen::Layout(patterns, seed, 100, Gen::DEFAULT_PATTERNS_MAX_COUNT);
    EXPECT_TRUE(layout.Inverted);
    // 48 cells less the three that were filled leaves 45 blocks.
    EXPECT_EQ(static_cast<int>(layout.Blocks.size()), 8 * 6 - 3);
    for (Vector2Int c : {Vector2Int{0, 0}, Vector2Int{3, 2}, Vector2Int{7, 5}}) {
        EXPECT_EQ(layout.Cells.At(c.x, c.y), 0);
    }
    // The only open cell of the bottom row holds the window.
    ASSERT_TRUE(layout.Window);
    EXPECT_EQ(layout.Window->Poses, (Vector2Int{0, 0}));
}

TEST(LevelLayoutTest, FullBottomRowHasNoWindowAndRowsPastFiveStayEmpty) {
    // Seven rows, all filled, so the pattern has cells above the six rows a wall may use.
    CellGrid full(8, 7, 1);
    const std::vector<PatternData> patterns = Repeated(full, 2);
    // Accepts a seed only if the whole bottom row is filled, which leaves no open cell for a
    // window.
    const int seed = FindSeed(patterns, [](const CellGrid& g) {
        for (int x = 0; x < g.X(); ++x) {
            if (g.At(x, 0) == 0) {
                return false;
            }
        }
        return true;
    });
    const LevelLayout layout = Gen::Layout(patterns, seed, 100, Gen::DEFAULT_PATTERNS_MAX_COUNT);
    EXPECT_FALSE(layout.Window);
    for (const BlockData& block : layout.Blocks) {
        EXPECT_LT(block.pose.y, Gen::MAX_ROWS);
    }
}

TEST(LevelLayoutTest, HitPointShareRoundsHalvesToEven) {
    struct Case {
        int hp, count, share;
    };
    // 100/8 is 12.5 and gives 12, while 14/4 is 3.5 and gives 4: a half goes to the even
    // neighbour. 100/6 rounds up to 17 in the usual way. With no blocks the share is 0 and nothing
    // is divided.
    for (Case c : {Case{100, 8, 12}, Case{100, 6, 17}, Case{10, 4, 2}, Case{14, 4, 4},
                   Case{60, 48, 1}, Case{5, 0, 0}}) {
        EXPECT_EQ(Gen::ShareHp(c.hp, c.count), c.share) << c.hp << "/" << c.count;
    }
}

TEST(LevelLayoutTest, LevelDataLimits) {
    const std::vector<PatternData> good = Repeated(CellGrid(8, 6), 1);
    std::string error;
    EXPECT_TRUE(Gen::CheckLevelData(good, {8, 6}, error)) << error;
    EXPECT_FALSE(Gen::CheckLevelData({}, {8, 6}, error));
    EXPECT_NE(error.find("empty"), std::string::npos);
    EXPECT_FALSE(Gen::CheckLevelData(Repeated(CellGrid(7, 6), 1), {8, 6}, error));
    EXPECT_NE(error.find("7x6"), std::string::npos);
    // Here the pattern and the grid agree on 8 by 5, yet the data is refused for having too few
    // rows.
    EXPECT_FALSE(Gen::CheckLevelData(Repeated(CellGrid(8, 5), 1), {8, 5}, error));
    EXPECT_NE(error.find("rows"), std::string::npos);
}

TEST(LevelContentTest, AuthoredLevelsAreVariedAndPlayable) {
    std::string error;
    std::optional<std::vector<PatternData>> patterns = ArcadeAssets::LoadPatterns(error);
    ASSERT_TRUE(patterns) << error;
    std::optional<std::vector<int>> seeds = ArcadeAssets::LoadSeeds(error);
    ASSERT_TRUE(seeds) << error;
    EXPECT_GE(patterns->size(), 12u);
    EXPECT_GE(seeds->size(), 60u);
    // Holds each wall as a flat list of its cells. Equal walls collapse into one entry, so the set
    // is as large as the seed list only if no two levels look the same.
    std::set<std::vector<int>> walls;
    for (int seed : *seeds) {
        const LevelLayout layout =
            Gen::Layout(*patterns, seed, 100, Gen::DEFAULT_PATTERNS_MAX_COUNT);
        // A wall with fewer than six blocks would be over too quickly to count as a level; the
        // seed in the message tells which one to replace.
        EXPECT_GE(layout.Blocks.size(), 6u) << seed;
        std::vector<int> cells;
        for (int x = 0; x < layout.Cells.X(); ++x) {
            for (int y = 0; y < layout.Cells.Y(); ++y) {
                cells.push_back(layout.Cells.At(x, y));
            }
        }
        walls.insert(cells);
    }
    EXPECT_EQ(walls.size(), seeds->size()) << "two authored levels share a wall";
}

}  // namespace
