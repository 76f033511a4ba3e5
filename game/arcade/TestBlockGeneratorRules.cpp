// The generator's arithmetic, apart from the objects it creates: a seed gives the same wall on
// every machine, so each draw, product and rounding below is single precision in a fixed order.
#include <cmath>

#include "arcade/TestBlockGenerator.h"
#include "core/Random.h"
#include "merge/FastRandom.h"

namespace {

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// Cells of 0 and 1 give four distinct weights: (0,0) is 0, (1,0) is 3, (0,1) is 4 and (1,1) is 7.
// The three operations that use it pick among these.
int Weight(int a, int b) {
    return 3 * a + 4 * b;
}

}  // namespace

bool TestBlockGenerator::GetKon(int a, int b) {
    return a == 1 && b == 1;
}
bool TestBlockGenerator::GetDis(int a, int b) {
    return a == 1 || b == 1;
}
bool TestBlockGenerator::GetCDis(int a, int b) {
    return a != b;
}
// For cells of 0 and 1 this is true only for a = 1, b = 0: a filled cell survives where the
// pattern is empty.
bool TestBlockGenerator::GetImpl(int a, int b) {
    return a > b && a != 0;
}
bool TestBlockGenerator::GetEqual(int a, int b) {
    return a == b;
}
// Only a weight of exactly 1 passes. Cells of 0 and 1 weigh 0, 3, 4 or 7, so on such grids the
// result is 0 everywhere.
bool TestBlockGenerator::GetWeightLow(int a, int b) {
    const int w = Weight(a, b);
    return w != 0 && w < 2;
}
// On cells of 0 and 1 only the weight 4 passes, so a cell is filled where the grid was empty and
// the pattern is not.
bool TestBlockGenerator::GetChet(int a, int b) {
    const int w = Weight(a, b);
    return w % 2 == 0 && w != 0;
}
// The parity depends on a alone, since 4 * b is even: cells of 0 and 1 keep their accumulated
// value.
bool TestBlockGenerator::GetNChet(int a, int b) {
    return Weight(a, b) % 2 != 0;
}

TestBlockGenerator::OnAlg TestBlockGenerator::OperationFor(int k) {
    switch (k) {
        case 0:
            return &GetCDis;
        case 1:
            return &GetKon;
        case 2:
            return &GetDis;
        case 3:
            return &GetEqual;
        case 4:
            return &GetWeightLow;
        case 5:
            return &GetNChet;
        case 6:
            return &GetChet;
        default:
            return &GetImpl;
    }
}

// The operations are taken by value because the fold pops them from the front; the caller's queue
// stays whole. With fewer operations than patterns the remaining patterns are ignored.
CellGrid TestBlockGenerator::MergeSecond(const std::vector<const CellGrid*>& patterns,
                                         std::deque<OnAlg> alg, bool OneFirst) {
    if (patterns.empty()) {
        return {};
    }
    const Vector2Int size = patterns.front()->Size();
    CellGrid grid(size.x, size.y, OneFirst ? 1 : 0);
    for (const CellGrid* pattern : patterns) {
        if (alg.empty()) {
            break;
        }
        OnAlg operation = alg.front();
        alg.pop_front();
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) {
                // Writing back 0 or 1 keeps the accumulator binary for the next operation. A cell
                // starting at 1 stays 1 under Impl with a pattern cell of 0, then drops to 0 under
                // Kon with another 0.
                grid.At(x, y) = operation(grid.At(x, y), pattern->At(x, y)) ? 1 : 0;
            }
        }
    }
    return grid;
}

CellGrid& TestBlockGenerator::Reverce(CellGrid& datas) {
    for (int x = 0; x < datas.X(); ++x) {
        // Rows from MAX_ROWS up are left alone, so the rows CombineCells cleared stay empty after
        // an inversion.
        for (int y = 0; y < datas.Y() && y < MAX_ROWS; ++y) {
            datas.At(x, y) = datas.At(x, y) != 1 ? 1 : 0;
        }
    }
    return datas;
}

CellGrid TestBlockGenerator::CombineCells(const std::vector<PatternData>& patterns, int seed,
                                          int patternsMaxCount) {
    if (patterns.empty()) {
        return {};
    }
    // The draw order is part of what a seed means: all pattern picks, then all operations, then
    // the start value. With a count of 5 that is 11 draws, and adding, dropping or swapping one
    // changes the walls of existing seeds.
    FastRandom random(seed);
    const int p = static_cast<int>(patterns.size());
    std::vector<const CellGrid*> chosen;
    for (int i = 0; i < patternsMaxCount; ++i) {
        // Scales the draw to the last index: with 4 patterns a draw of 0.5 gives 1.5, which rounds
        // to index 2. A pattern may be picked more than once, and a single pattern still uses up
        // its draws.
        const int index = RoundHalfEven(random.GetFloat() * static_cast<float>(p - 1));
        chosen.push_back(&patterns[static_cast<std::size_t>(index)].Pattern);
    }
    std::deque<OnAlg> operations;
    for (int i = 0; i < patternsMaxCount; ++i) {
        operations.push_back(OperationFor(RoundHalfEven(random.GetFloat() * 10.0f)));
    }
    // The literal is a double, as in the original comparison.
    const bool oneFirst = static_cast<double>(random.GetFloat()) > 0.6;
    CellGrid grid = MergeSecond(chosen, std::move(operations), oneFirst);
    // Needed after the merge, because a start value of 1 or an operation such as Equal can fill
    // cells above the playable rows.
    for (int x = 0; x < grid.X(); ++x) {
        for (int y = MAX_ROWS; y < grid.Y(); ++y) {
            grid.At(x, y) = 0;
        }
    }
    return grid;
}

LevelLayout TestBlockGenerator::Layout(const std::vector<PatternData>& patterns, int seed,
                                       int lvlHp, int patternsMaxCount) {
    return FinishLayout(CombineCells(patterns, seed, patternsMaxCount), lvlHp);
}

LevelLayout TestBlockGenerator::FinishLayout(CellGrid cells, int lvlHp) {
    LevelLayout layout;
    layout.Cells = std::move(cells);
    CellGrid& grid = layout.Cells;
    // The inversion comes first because the window and the blocks are both read from the final
    // cells. Five filled cells in the lower six rows of a 7-column grid become 42 - 5 = 37.
    if (grid.Filled() <= MIN_FILLED) {
        Reverce(grid);
        layout.Inverted = true;
    }
    std::vector<int> open;
    for (int x = 0; x < grid.X(); ++x) {
        if (grid.Y() > 0 && grid.At(x, 0) == 0) {
            open.push_back(x);
        }
    }
    if (!open.empty()) {
        // The window column is cosmetic and does not follow the seed.
        const int pick = eng::Random::Range(0, static_cast<int>(open.size()));
        layout.Window = WindowData({open[static_cast<std::size_t>(pick)], 0});
    }
    // Blocks are listed column by column, bottom row first. Their hit points wait for the loop
    // below, since the share depends on the final count.
    for (int x = 0; x < grid.X(); ++x) {
        for (int y = 0; y < grid.Y(); ++y) {
            if (grid.At(x, y) == 1) {
                layout.Blocks.push_back(BlockData{0, {x, y}});
            }
        }
    }
    layout.BlockHp = ShareHp(lvlHp, static_cast<int>(layout.Blocks.size()));
    for (BlockData& block : layout.Blocks) {
        block.Hp = layout.BlockHp;
    }
    return layout;
}

// The shares need not add up to lvlHp: 100 over 8 blocks is 12.5, rounded to 12, so the wall
// totals 96.
int TestBlockGenerator::ShareHp(int lvlHp, int count) {
    if (count <= 0) {
        return 0;
    }
    return RoundHalfEven(static_cast<float>(lvlHp) / static_cast<float>(count));
}

bool TestBlockGenerator::CheckLevelData(const std::vector<PatternData>& patterns, Vector2Int grid,
                                        std::string& error) {
    // The first failed check sets the reason. The pattern sizes are compared last, once the grid
    // is known to be usable and the list to hold something.
    if (grid.y < MAX_ROWS) {
        error = "the grid has " + std::to_string(grid.y) + " rows; the generator needs at least " +
                std::to_string(MAX_ROWS);
        return false;
    }
    if (grid.x < 1) {
        error = "the grid has no columns";
        return false;
    }
    if (patterns.empty()) {
        error = "the pattern list is empty";
        return false;
    }
    return PatternData::FitsGrid(patterns, grid, error);
}
