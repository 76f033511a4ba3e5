/*
 * Checks the reading and writing of the pattern and seed lists that level authors save as JSON
 * files. The fixture points the data directory at a temporary folder, so each test starts without
 * files and leaves the real ones alone. Calls report failure through an empty result or false and
 * put the reason into an error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arcade/LevelAuthoringFiles.h"
#include "core/Paths.h"
#include "support/TempDir.h"

namespace {

class LevelAuthoringFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Paths::SetDataDir(dir.Path()); }
    void TearDown() override { eng::Paths::SetDataDir(eng::Paths::DefaultDataDir()); }

    // Fails the test with the loader's message if the list can't be read, then carries on with an
    // empty list, so the caller's comparison fails as well.
    std::vector<int> Ids() {
        std::string error;
        std::vector<int> ids;
        const std::optional<std::vector<PatternData>> list =
            LevelAuthoringFiles::LoadPatterns(error);
        EXPECT_TRUE(list) << error;
        for (const PatternData& p : list.value_or(std::vector<PatternData>{})) {
            ids.push_back(p.Id);
        }
        return ids;
    }
    // One set cell at column x of the bottom row makes each pattern recognizable by its content,
    // not just by its id. The column must be from 0 to 7.
    static CellGrid Marked(int x) {
        CellGrid grid(8, 6);
        grid.At(x, 0) = 1;
        return grid;
    }
    void Write(const std::string& path, const std::string& text) {
        // A test may write before anything else has created the folder, and the stream would not
        // create it.
        std::filesystem::create_directories(eng::Paths::PersistentDataPath());
        std::ofstream(path) << text;
    }

    // As a member it exists before SetUp and until after TearDown, so the data directory never
    // points at a folder that has already gone.
    eng::testing::TempDir dir;
    std::string error;
};

TEST_F(LevelAuthoringFilesTest, MissingFilesAreEmptyLists) {
    EXPECT_TRUE(LevelAuthoringFiles::LoadPatterns(error)->empty());
    EXPECT_TRUE(LevelAuthoringFiles::LoadSeeds(error)->empty());
}

TEST_F(LevelAuthoringFilesTest, DeletingNeverTakesAnotherPattern) {
    for (int x : {0, 1, 2}) {
        ASSERT_TRUE(LevelAuthoringFiles::AddPattern(Marked(x), error)) << error;
    }
    // Leaves ids 1 and 2. The next id is one more than the highest, which gives 3.
    ASSERT_TRUE(LevelAuthoringFiles::DeletePattern(0, error)) << error;
    // A count-based id would be 2 again and collide with the pattern kept.
    EXPECT_EQ(LevelAuthoringFiles::AddPattern(Marked(3), error), 3);
    ASSERT_TRUE(LevelAuthoringFiles::DeletePattern(3, error));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    std::optional<std::vector<PatternData>> kept = LevelAuthoringFiles::LoadPatterns(error);
    // The ids alone could match by chance; the cells show that the pattern kept is the one saved
    // with id 2.
    EXPECT_EQ(kept->at(1).Pattern, Marked(2));
    EXPECT_FALSE(LevelAuthoringFiles::DeletePattern(7, error));
    EXPECT_NE(error.find("7"), std::string::npos);
}

TEST_F(LevelAuthoringFilesTest, DuplicateIdsWrittenEarlierStillLoad) {
    // Eight inner lists of six cells, so the outer list holds the columns.
    const std::string cells =
        "[[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],"
        "[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]";
    Write(LevelAuthoringFiles::PatternsPath(),
          "[{\"Id\":1,\"Pattern\":" + cells + "},{\"Id\":1,\"Pattern\":" + cells + "}]");
    EXPECT_EQ(Ids(), (std::vector<int>{1, 1}));
    EXPECT_EQ(LevelAuthoringFiles::AddPattern(Marked(0), error), 2);
    // Removes only one of the two patterns with id 1. The other stays, together with the new id 2.
    ASSERT_TRUE(LevelAuthoringFiles::DeletePattern(1, error));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

TEST_F(LevelAuthoringFilesTest, MalformedFilesAreReportedAndKept) {
    // Valid JSON with the wrong shape: one column of two cells. The seed file likewise holds a
    // string among its numbers.
    const std::string broken = "[{\"Id\": 0, \"Pattern\": [[1, 2]]}]";
    Write(LevelAuthoringFiles::PatternsPath(), broken);
    Write(LevelAuthoringFiles::SeedsPath(), "[1, \"two\"]");
    EXPECT_FALSE(LevelAuthoringFiles::AddPattern(Marked(0), error));
    EXPECT_NE(error.find("patterns.json"), std::string::npos);
    EXPECT_FALSE(LevelAuthoringFiles::SaveSeed(5, error));
    EXPECT_NE(error.find("seeds.json"), std::string::npos);
    std::stringstream kept;
    kept << std::ifstream(LevelAuthoringFiles::PatternsPath()).rdbuf();
    // The refused change must leave the file exactly as it was, so that an author can still repair
    // it by hand.
    EXPECT_EQ(kept.str(), broken);
}

TEST_F(LevelAuthoringFilesTest, SeedsAppendInOrder) {
    ASSERT_TRUE(LevelAuthoringFiles::SaveSeed(-17, error));
    std::optional<std::vector<int>> seeds = LevelAuthoringFiles::SaveSeed(2147483647, error);
    ASSERT_TRUE(seeds) << error;
    // Saving returns the whole list, and a negative seed and the largest int both survive.
    EXPECT_EQ(*seeds, (std::vector<int>{-17, 2147483647}));
    EXPECT_EQ(*LevelAuthoringFiles::LoadSeeds(error), *seeds);
}

TEST_F(LevelAuthoringFilesTest, PatternOfOtherSizeIsRefused) {
    ASSERT_TRUE(LevelAuthoringFiles::AddPattern(Marked(0), error));
    // The grid is one column short, and the error has to name its size.
    EXPECT_FALSE(LevelAuthoringFiles::AddPattern(CellGrid(7, 6), error));
    EXPECT_NE(error.find("7x6"), std::string::npos);
}

}  // namespace
