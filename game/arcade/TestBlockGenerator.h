#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "arcade/CellGrid.h"
#include "arcade/LevelLayout.h"
#include "arcade/PatternData.h"
#include "arcade/GenerateData.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
}
class ArcadeBlock;
class CustomGrid;
class PatternGenerator;

// A level of the authoring mode's seed collection.
struct ArcadeLvlData {
    int Seed = 0;
};

// Builds a normal level's wall from its seed: a few hand-drawn patterns combined cell by cell
// with seeded operations, at most six rows, the level's hit points shared equally. The static
// rules are the whole arithmetic and need no objects.
class TestBlockGenerator : public eng::Component {
  public:
    // A cell operation: A the value accumulated so far, B the pattern's cell.
    using OnAlg = bool (*)(int, int);

    static constexpr int DEFAULT_PATTERNS_MAX_COUNT = 5;
    // Rows that can hold blocks; the grid needs at least this many.
    static constexpr int MAX_ROWS = 6;
    // A combination with this many filled cells or fewer is inverted.
    static constexpr int MIN_FILLED = 5;

    static bool GetKon(int a, int b);
    static bool GetDis(int a, int b);
    static bool GetCDis(int a, int b);
    static bool GetImpl(int a, int b);
    static bool GetEqual(int a, int b);
    static bool GetWeightLow(int a, int b);
    static bool GetChet(int a, int b);
    static bool GetNChet(int a, int b);
    // k = round(draw × 10): 0 CDis, 1 Kon, 2 Dis, 3 Equal, 4 WeightLow, 5 NChet, 6 Chet, 7-10 Impl.
    static OnAlg OperationFor(int k);

    // Starts from all 0 (all 1 when OneFirst) and folds each pattern in with the next operation.
    // The patterns share one size.
    static CellGrid MergeSecond(const std::vector<const CellGrid*>& patterns, std::deque<OnAlg> alg,
                                bool OneFirst);
    // Inverts rows 0-5 in place: a cell becomes 1 when it was not 1, else 0.
    static CellGrid& Reverce(CellGrid& datas);

    // The seeded part (pattern picks, operations, start value, rows past 5 cleared): the wall as
    // the authoring preview shows it, without inversion or window. Patterns must be valid
    // (CheckLevelData).
    static CellGrid CombineCells(const std::vector<PatternData>& patterns, int seed,
                                 int patternsMaxCount);
    // The whole level: the combination, the inversion of a near-empty wall, the window (drawn
    // from the engine's general random source) and the blocks with their hit points.
    static LevelLayout Layout(const std::vector<PatternData>& patterns, int seed, int lvlHp,
                              int patternsMaxCount);
    // Steps after the combination: the inversion, the window and the blocks. An empty grid of
    // the level's size gives the full wall of rows 0-5.
    static LevelLayout FinishLayout(CellGrid cells, int lvlHp);
    // Each block's share of the level's hit points: round(lvlHp / count) in single precision,
    // halves to even; 0 without blocks.
    static int ShareHp(int lvlHp, int count);
    // A non-empty list of patterns of the grid's size, on a grid of at least 6 rows.
    static bool CheckLevelData(const std::vector<PatternData>& patterns, Vector2Int grid,
                               std::string& error);
    // --- The component: builds the objects of a level on its grid. ---

    // Registered prefab names of the block templates; the first one is used.
    std::vector<std::string> _pfbs;
    CustomGrid* _grid = nullptr;
    // The pattern resource.
    std::string _asset = "arcade/patterns.json";
    int _patternsMaxCount = DEFAULT_PATTERNS_MAX_COUNT;
    std::vector<PatternData> patterns;
    std::vector<eng::Ref<ArcadeBlock>> _blocks;

    // Authoring mode only.
    static constexpr int MAX_PREVIEW_ATTEMPTS = 64;
    eng::ui::Button* _generate = nullptr;
    eng::ui::Button* _save = nullptr;
    PatternGenerator* _gen = nullptr;
    int _seed = 0;
    std::vector<int> seeds;
    std::vector<ArcadeLvlData> _generatedSeeds;
    // The seed on screen changed (the authoring scene shows it).
    eng::Event<int> OnSeedShown;

    // The blocks of the level with seed lvlData and total hit points lvlHp, made from the first
    // template under the grid's parent (the grid is cleared first). Unusable pattern data is
    // logged and gives the full wall of rows 0-5, so the level stays playable.
    GenerateData GenerateBloks(int lvlData, int lvlHp);

    // Authoring: a fresh seed's combination on the pattern editor.
    void PatternGenerate();
    // Steps 1-6 for the seed (drawing new seeds while the combination is empty), from the
    // designer's patterns when the authoring file has any, else the resource.
    std::optional<CellGrid> GetPreviewSeed(int seed);
    // Appends the seed on screen to the authoring seed file.
    void SaveSeed();
    int CurrentSeed() const { return _seed; }

    void Start() override;

  private:
    bool ParsePatterns();
    std::vector<PatternData> AuthoringPatterns();
};
