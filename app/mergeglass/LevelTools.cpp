/*
 * Runs the level subcommands: it makes a wall from a seed, describes what a level index plays, and
 * edits or lists the authoring files. RunLevelTools binds the subcommands' options to local
 * variables, parses, sets the data directory before a file is touched, and then takes the branch
 * of the subcommand given. Generating and previewing work from a pattern list, the editing
 * commands go through LevelAuthoringFiles, and the authoring scene starts the engine instead.
 * Results go to stdout as JSON, except for the preview's text and the scene; failures give a
 * message on stderr and a nonzero code.
 */
#include "LevelTools.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

#include "arcade/ArcadeAssets.h"
#include "arcade/LevelEditorScene.h"
#include "automation/ScriptDriver.h"
#include "core/World.h"
#include "runtime/EngineRuntime.h"
#include "arcade/GameArcade.h"
#include "arcade/LevelAuthoringFiles.h"
#include "arcade/LevelLayout.h"
#include "arcade/PatternData.h"
#include "arcade/TestBlockGenerator.h"
#include "arcade/LevelReward.h"
#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "merge/GameBalanceSettings.h"

namespace mergeglass {
namespace {

constexpr const char* PROGRAM = "mergeglass levels";

// The level generator's seeds: each of these is one state of its generator. Others add nothing:
// 0 plays as 1, a negative seed as a positive one, and 2147483647 draws nothing but zeros.
constexpr std::int64_t FIRST_SEED = 1;
constexpr std::int64_t LAST_SEED = 2147483646;
// Above the hit points of every level the game has; a single block's share of it still fits an
// int after single-precision rounding.
constexpr std::int64_t MAX_HP = 1 << 30;

// What went wrong with the files or data; a usage error is RefuseUsage's.
int Fail(const std::string& message) {
    std::cerr << PROGRAM << ": " << message << "\n";
    return 1;
}

void Print(const eng::Json& json) {
    std::cout << json.dump() << "\n";
}

// The patterns of --patterns FILE, or the game's own resource.
std::optional<std::vector<PatternData>> Patterns(const std::string& file, std::string& error) {
    if (file.empty()) {
        return ArcadeAssets::LoadPatterns(error);
    }
    std::optional<std::string> text = eng::AtomicFile::Read(file);
    if (!text) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::optional<std::vector<PatternData>> list = PatternData::ParseList(*text, error);
    // A file of its own may be drawn for another grid: its first pattern gives the size.
    const Vector2Int grid =
        list && !list->empty() ? list->front().Pattern.Size() : ArcadeAssets::GRID_SIZE;
    // The order matters: a list that failed to parse is never dereferenced, and its error gets the
    // file name in front just as a failed check does. An empty list reaches the check with the
    // game's own grid size.
    if (!list || !TestBlockGenerator::CheckLevelData(*list, grid, error)) {
        error = file + ": " + error;
        return std::nullopt;
    }
    return list;
}

// The outer array runs over x and each inner one over y from the bottom up, so a grid 2 wide and 3
// high gives two arrays of three. Cell values are kept as they are.
eng::Json CellsJson(const CellGrid& cells) {
    eng::Json columns = eng::Json::array();
    for (int x = 0; x < cells.X(); ++x) {
        eng::Json column = eng::Json::array();
        for (int y = 0; y < cells.Y(); ++y) {
            column.push_back(cells.At(x, y));
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

// Top row first, as the wall stands in the glass.
std::string CellsText(const CellGrid& cells) {
    std::string text;
    for (int y = cells.Y() - 1; y >= 0; --y) {
        for (int x = 0; x < cells.X(); ++x) {
            // Any nonzero value prints as '#', so differing cell values cannot be told apart here.
            text += cells.At(x, y) != 0 ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

eng::Json LayoutJson(const LevelLayout& layout) {
    eng::Json blocks = eng::Json::array();
    for (const BlockData& block : layout.Blocks) {
        blocks.push_back({{"x", block.pose.x}, {"y", block.pose.y}, {"hp", block.Hp}});
    }
    // Stays null when the layout has no window, so the key is present either way.
    eng::Json window = nullptr;
    if (layout.Window) {
        window = {{"x", layout.Window->Poses.x}, {"y", layout.Window->Poses.y}};
    }
    return {{"cells", CellsJson(layout.Cells)}, {"blocks", blocks}, {"window", window}};
}

// Mixes two ways of counting: the boss test, default level, coins and draws take the 0-based
// index, while the hit points and boss id take the number shown to the player. Index 0 is shown as
// 1 and asks for the hit points of 1. Keep the +1 where it stands when adding a field.
eng::Json Describe(int level, const std::vector<int>& seeds) {
    const bool boss = GameArcade::IsBossLevel(level);
    const int defaultLevel = GameArcade::DefaultLevelOf(level);
    eng::Json seed = nullptr;
    // The seed stays null for a boss level and also when the list is too short: with 5 seeds,
    // default level 5 has none.
    if (!boss && defaultLevel < static_cast<int>(seeds.size())) {
        seed = seeds[static_cast<std::size_t>(defaultLevel)];
    }
    eng::Json bossId = nullptr;
    if (boss) {
        bossId = GameArcade::BossIdFor(level + 1, ArcadeAssets::BOSS_COUNT);
    }
    return {{"shown", level + 1},
            {"boss", boss},
            {"default_level", defaultLevel},
            {"seed", seed},
            {"hp", GameArcade::LvlHpFor(GameBalanceSettings::Shared(), level + 1)},
            {"boss_id", bossId},
            {"coins", LevelReward::CoinsFor(level, boss)},
            {"draws", LevelReward::DrawsFor(level)}};
}

eng::Json Ids(const std::vector<PatternData>& patterns) {
    eng::Json ids = eng::Json::array();
    for (const PatternData& pattern : patterns) {
        ids.push_back(pattern.Id);
    }
    return ids;
}

// The authoring scene in the engine, with a window or headless under a script.
int RunEditor(eng::RuntimeOptions options, const std::string& dataDir, const std::string& script) {
    options.DataDir = dataDir;
    options.LogToStderr = true;
    eng::EngineRuntime runtime(options);
    eng::ScriptDriver driver(runtime);
    // The scene must be registered before it can be loaded by name.
    LevelEditorScene::Register(runtime.GetWorld());
    if (!runtime.GetWorld().LoadSceneImmediate(LevelEditorScene::NAME)) {
        return Fail("the authoring scene could not be started");
    }
    // Without a script the engine's own loop runs, and its result becomes the exit code.
    if (script.empty()) {
        return runtime.Run();
    }
    int failures = 0;
    if (script == "-") {
        failures = driver.RunScript(std::cin, std::cout);
    } else {
        std::ifstream in(script);
        if (!in) {
            return Fail("cannot read the script " + script);
        }
        failures = driver.RunScript(in, std::cout);
    }
    runtime.Shutdown();
    // The count is reduced to 0 or 1 because an exit status keeps only its low 8 bits: 256
    // failures passed on directly would read as success.
    return failures == 0 ? 0 : 1;
}

}  // namespace

int RunLevelTools(int argc, char** argv) {
    CLI::App app{"Merge Glass level tools: patterns, seeds and the levels they make", "levels"};
    // Exactly one subcommand per run. This lets several of them share the variables below, since
    // only one can fill them.
    app.require_subcommand(1);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Where the authoring files live (<data-dir>/persistent/; default as the game)");

    std::string patternsFile;
    int seed = 0;
    int hp = 0;
    int maxCount = TestBlockGenerator::DEFAULT_PATTERNS_MAX_COUNT;
    std::uint32_t windowSeed = 1;
    bool json = false;
    CLI::App* generate = app.add_subcommand("generate", "The wall a seed makes, as JSON");
    generate->add_option("--patterns", patternsFile, "Pattern list (default: the game's)");
    // Both ends fit an int, so text that passes this check also converts into the int it is bound
    // to.
    const CLI::Validator seedRange = WholeNumber(FIRST_SEED, LAST_SEED);
    const CLI::Validator maxCountRange = WholeNumber(1, 1000);
    generate->add_option("--seed", seed, "Level seed")->required()->check(seedRange);
    generate->add_option("--hp", hp, "The level's hit points")
        ->required()
        ->check(WholeNumber(1, MAX_HP));
    generate->add_option("--max-count", maxCount, "Patterns combined per level (default 5)")
        ->check(maxCountRange);
    // The upper end is the largest 32-bit unsigned value, and the check refuses a negative number
    // before the conversion to unsigned sees it.
    generate
        ->add_option("--window-seed", windowSeed,
                     "Seed of the general random source that picks the window column")
        ->check(WholeNumber(0, UINT32_MAX));
    generate->add_flag("--json", json, "JSON output (the only format)");

    int level = 0;
    CLI::App* describe =
        app.add_subcommand("describe", "What the game plays at a 0-based level index, as JSON");
    describe->add_option("--level", level, "0-based level index")
        ->required()
        ->check(WholeNumber(0, GameArcade::LAST_LEVEL));
    describe->add_flag("--json", json, "JSON output (the only format)");

    CLI::App* preview = app.add_subcommand(
        "preview", "The combined patterns of a seed as text, before inversion and window");
    preview->add_option("--seed", seed, "Level seed")->required()->check(seedRange);
    preview->add_option("--patterns", patternsFile, "Pattern list (default: the game's)");
    preview->add_option("--max-count", maxCount, "Patterns combined per level (default 5)")
        ->check(maxCountRange);

    std::string addFile;
    CLI::App* add = app.add_subcommand("add-pattern", "Appends a pattern to the authoring file");
    add->add_option("FILE", addFile, "A pattern: {\"Pattern\": [[...], ...]} or the bare columns")
        ->required();

    int deleteId = 0;
    CLI::App* remove =
        app.add_subcommand("delete-pattern", "Removes the first pattern with that id");
    remove->add_option("ID", deleteId, "Pattern id")->required()->check(WholeNumber(0, INT32_MAX));

    int saveSeed = 0;
    CLI::App* save = app.add_subcommand("save-seed", "Appends a seed to the authoring seed file");
    save->add_option("N", saveSeed, "Seed")->required()->check(seedRange);

    CLI::App* list = app.add_subcommand("list", "The authoring files' pattern ids and seeds");

    // Filled by the flags of the edit subcommand and handed on to RunEditor, which adds the data
    // directory and logging.
    eng::RuntimeOptions options;
    std::string script;
    CLI::App* edit = app.add_subcommand(
        "edit", "The authoring scene: draw patterns, try and save seeds (writes the same files)");
    edit->add_flag("--headless", options.Headless, "No window: offscreen software rendering");
    edit->add_flag("--virtual-time", options.VirtualTime,
                   "Fixed frame steps as fast as the CPU allows");
    edit->add_option("--script", script, "Automation commands from a file, or - for stdin");

    // Any value ends the run, even 0, which is what --help gives; test for presence, not for
    // nonzero.
    if (std::optional<int> exit = ParseCommandLine(app, argc, argv, PROGRAM)) {
        return *exit;
    }
    // Has to come before the branches below: the authoring calls take no path, so they depend on
    // this setting.
    if (!dataDir.empty()) {
        eng::Paths::SetDataDir(dataDir);
    }

    // A subcommand converts to true once the parse has met it.
    if (*edit) {
        return RunEditor(options, dataDir, script);
    }

    std::string error;
    // Both work from the same pattern list, so it is loaded and checked once for the two of them.
    if (*generate || *preview) {
        std::optional<std::vector<PatternData>> patterns = Patterns(patternsFile, error);
        if (!patterns) {
            return Fail(error);
        }
        if (*preview) {
            const CellGrid cells = TestBlockGenerator::CombineCells(*patterns, seed, maxCount);
            std::cout << CellsText(cells);
            // An empty wall is a valid answer, so the note goes to stdout and the exit code stays
            // 0.
            if (cells.Filled() == 0) {
                std::cout << "(empty: the tool would draw another seed)\n";
            }
            return 0;
        }
        // The window column comes from the general random source, not from the level seed. Seeding
        // it right before Layout makes the same arguments give the same window each time.
        eng::Random::Seed(windowSeed);
        const LevelLayout layout = TestBlockGenerator::Layout(*patterns, seed, hp, maxCount);
        const auto blocks = static_cast<int>(layout.Blocks.size());
        // Can only be checked after the layout, because the number of blocks depends on the seed.
        // With 10 blocks, 5 hit points give shares of 0.5, which round to 0 and are refused; the
        // message asks for 10 / 2 + 1 = 6, whose share of 0.6 rounds to 1. A wall without blocks
        // has no shares to check.
        if (blocks > 0 && layout.BlockHp < 1) {
            // Shares are rounded half to even: each block needs more than half a hit point.
            return RefuseUsage(PROGRAM, "--hp: " + std::to_string(hp) + " shared among the " +
                                            std::to_string(blocks) + " blocks of seed " +
                                            std::to_string(seed) +
                                            " leaves them 0 hit points; it needs at least " +
                                            std::to_string(blocks / 2 + 1));
        }
        Print(LayoutJson(layout));
        return 0;
    }
    if (*describe) {
        // These are the game's own seeds, not those of the authoring file.
        std::optional<std::vector<int>> seeds = ArcadeAssets::LoadSeeds(error);
        if (!seeds) {
            return Fail(error);
        }
        Print(Describe(level, *seeds));
        return 0;
    }
    if (*add) {
        std::optional<std::string> text = eng::AtomicFile::Read(addFile);
        if (!text) {
            return Fail("cannot read " + addFile);
        }
        std::optional<eng::Json> parsed = eng::json::Parse(*text);
        if (!parsed) {
            return Fail(addFile + ": not valid JSON");
        }
        // Only an object with "Pattern" and no "Id" is unwrapped; bare columns, and an object that
        // has an "Id", go to Parse whole. The result refers into parsed rather than copying it, so
        // parsed must stay alive and unchanged until Parse is done.
        const eng::Json& cellsJson =
            parsed->is_object() && parsed->contains("Pattern") && !parsed->contains("Id")
                ? (*parsed)["Pattern"]
                : *parsed;
        std::optional<PatternData> pattern = PatternData::Parse(cellsJson, error);
        // Checked before anything is written, so a pattern of the wrong size never reaches the
        // authoring file. Unlike a --patterns list, which may bring its own size, it must fit the
        // game's grid.
        if (!pattern || !PatternData::FitsGrid({*pattern}, ArcadeAssets::GRID_SIZE, error)) {
            return Fail(addFile + ": " + error);
        }
        // Only the cells are passed on; the id to report is the one that comes back.
        std::optional<int> id = LevelAuthoringFiles::AddPattern(pattern->Pattern, error);
        if (!id) {
            return Fail(error);
        }
        // Read again to show the ids after the change. The pattern is already added by then, so a
        // failed read gives an empty list and not an error code.
        std::optional<std::vector<PatternData>> patterns = LevelAuthoringFiles::LoadPatterns(error);
        Print({{"id", *id}, {"ids", patterns ? Ids(*patterns) : eng::Json::array()}});
        return 0;
    }
    if (*remove) {
        if (!LevelAuthoringFiles::DeletePattern(deleteId, error)) {
            return Fail(error);
        }
        // As after adding: the deletion is done, and this read only supplies the ids to print.
        std::optional<std::vector<PatternData>> patterns = LevelAuthoringFiles::LoadPatterns(error);
        Print({{"deleted", deleteId}, {"ids", patterns ? Ids(*patterns) : eng::Json::array()}});
        return 0;
    }
    if (*save) {
        std::optional<std::vector<int>> seeds = LevelAuthoringFiles::SaveSeed(saveSeed, error);
        if (!seeds) {
            return Fail(error);
        }
        Print({{"seed", saveSeed}, {"seeds", *seeds}});
        return 0;
    }
    if (*list) {
        std::optional<std::vector<PatternData>> patterns = LevelAuthoringFiles::LoadPatterns(error);
        if (!patterns) {
            return Fail(error);
        }
        // Both files are read before anything is printed, so a failure leaves stdout empty rather
        // than with half an answer.
        std::optional<std::vector<int>> seeds = LevelAuthoringFiles::LoadSeeds(error);
        if (!seeds) {
            return Fail(error);
        }
        Print({{"patterns", Ids(*patterns)}, {"seeds", *seeds}});
        return 0;
    }
    // Reached only if a subcommand is declared above without a branch of its own, since the parse
    // insists on one.
    return Fail("unknown subcommand");
}

}  // namespace mergeglass
