/*
 * Turns pattern data and a seed into block objects on the grid, and serves the authoring mode's
 * preview and seed saving. GenerateBloks computes the whole layout with the static rules before it
 * clears the grid and creates objects. In authoring, Start connects the two buttons:
 * PatternGenerate leaves the seed it settled on in _seed, and SaveSeed later stores that value.
 */
#include "arcade/TestBlockGenerator.h"

#include "arcade/ArcadeBlock.h"
#include "arcade/CustomGrid.h"
#include "arcade/LevelAuthoringFiles.h"
#include "arcade/PatternGenerator.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "merge/RandomSeed.h"
#include "ui/Button.h"

// Loads the resource again on each call. Failure empties patterns, so no earlier list stays in
// use. Without a grid the size is 0 by 0, which CheckLevelData refuses for having too few rows.
bool TestBlockGenerator::ParsePatterns() {
    std::string error;
    std::optional<std::string> text = eng::Resources::LoadText(_asset);
    std::optional<std::vector<PatternData>> list;
    if (!text) {
        error = "the resource " + _asset + " is missing";
    } else {
        list = PatternData::ParseList(*text, error);
    }
    const Vector2Int size = _grid != nullptr ? _grid->GridSize() : Vector2Int{};
    if (!list || !CheckLevelData(*list, size, error)) {
        eng::Log::Error("Level patterns unusable, a full wall is built instead: " + error);
        patterns.clear();
        return false;
    }
    patterns = std::move(*list);
    return true;
}

GenerateData TestBlockGenerator::GenerateBloks(int lvlData, int lvlHp) {
    GenerateData result;
    if (_grid == nullptr) {
        eng::Log::Error("The block generator has no grid");
        return result;
    }
    const Vector2Int size = _grid->GridSize();
    const LevelLayout layout =
        ParsePatterns() ? Layout(patterns, lvlData, lvlHp, _patternsMaxCount)
                        : FinishLayout(CellGrid(size.x, std::max(size.y, MAX_ROWS)), lvlHp);
    _grid->Clear();
    _blocks.clear();
    eng::GameObject* parent =
        _grid->Parent() != nullptr ? &_grid->Parent()->Owner() : &_grid->GetGameObject();
    const std::string prefab = _pfbs.empty() ? std::string() : _pfbs.front();
    for (const BlockData& cell : layout.Blocks) {
        eng::GameObject* object = eng::Resources::Instantiate(prefab, parent);
        ArcadeBlock* block = object != nullptr ? object->GetComponent<ArcadeBlock>() : nullptr;
        if (block == nullptr) {
            eng::Log::Error("No block prefab " + prefab);
            // The remaining cells would use the same prefab, so the loop ends here; blocks already
            // made are kept.
            break;
        }
        // This pass sets the cell alone. The loop below adds the hit points and keeps the pose
        // each block holds.
        block->SetData(BlockData{0, cell.pose});
        _blocks.emplace_back(block);
    }
    for (const eng::Ref<ArcadeBlock>& ref : _blocks) {
        if (ArcadeBlock* block = ref.Get()) {
            block->SetData(BlockData{layout.BlockHp, block->CurrentData().pose});
        }
    }
    result.Blocks = _blocks;
    result.WindowData = layout.Window;
    return result;
}

std::vector<PatternData> TestBlockGenerator::AuthoringPatterns() {
    std::string error;
    std::optional<std::vector<PatternData>> drawn = LevelAuthoringFiles::LoadPatterns(error);
    const Vector2Int size = _grid != nullptr ? _grid->GridSize() : Vector2Int{};
    if (drawn && !drawn->empty() && CheckLevelData(*drawn, size, error)) {
        return *drawn;
    }
    if (!error.empty()) {
        eng::Log::Warning("The drawn patterns are not used: " + error);
    }
    // The result can be ignored: after a failure patterns is empty, which GetPreviewSeed takes as
    // nothing to show.
    ParsePatterns();
    return patterns;
}

std::optional<CellGrid> TestBlockGenerator::GetPreviewSeed(int seed) {
    const std::vector<PatternData> list = AuthoringPatterns();
    if (list.empty()) {
        return std::nullopt;
    }
    _seed = seed;
    // A seed whose combination is empty shows nothing to judge: draw another.
    for (int attempt = 0; attempt < MAX_PREVIEW_ATTEMPTS; ++attempt) {
        CellGrid cells = CombineCells(list, _seed, _patternsMaxCount);
        if (cells.Filled() > 0) {
            return cells;
        }
        // Replacing _seed along with the combination keeps the two matched, so SaveSeed stores the
        // seed of the wall on screen.
        _seed = RandomSeed::Guid();
    }
    return std::nullopt;
}

void TestBlockGenerator::PatternGenerate() {
    std::optional<CellGrid> cells = GetPreviewSeed(RandomSeed::Guid());
    if (cells && _gen != nullptr) {
        _gen->ShowPreview(*cells);
    }
    if (OnSeedShown.HasSubscribers()) {
        // Reports _seed and not the number first drawn, since GetPreviewSeed may have moved on to
        // another.
        OnSeedShown.Raise(_seed);
    }
}

void TestBlockGenerator::SaveSeed() {
    std::string error;
    std::optional<std::vector<int>> stored = LevelAuthoringFiles::LoadSeeds(error);
    // An authoring file that cannot be read stops the save before anything is written.
    if (!stored) {
        eng::Log::Error("Seed not saved: " + error);
        return;
    }
    // Both lists are rebuilt from the file so that they stay in step; an empty file leaves the
    // ones in memory as they are.
    if (!stored->empty()) {
        seeds = *stored;
        _generatedSeeds.clear();
        for (int seed : seeds) {
            _generatedSeeds.push_back(ArcadeLvlData{seed});
        }
    }
    if (!LevelAuthoringFiles::SaveSeed(_seed, error)) {
        eng::Log::Error("Seed not saved: " + error);
        return;
    }
    // Added only after the file write succeeded, so a failed save leaves no entry in memory.
    seeds.push_back(_seed);
    _generatedSeeds.push_back(ArcadeLvlData{_seed});
    eng::Log::Info("Seed " + std::to_string(_seed) + " saved");
}

void TestBlockGenerator::Start() {
    if (_generate != nullptr) {
        _generate->OnClick.Subscribe(this, &TestBlockGenerator::PatternGenerate);
    }
    if (_save != nullptr) {
        _save->OnClick.Subscribe(this, &TestBlockGenerator::SaveSeed);
    }
}
