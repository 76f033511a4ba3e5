// Where an installed program finds its assets: beside itself, wherever the tree was unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Paths.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(PathsInstalledAssets, TheShareFolderBesideTheProgramCountsOnlyWithItsManifest) {
    testing::TempDir prefix;
    const fs::path root = fs::path(prefix.Path());
    const fs::path program = root / "bin" / "mergeglass";
    const fs::path share = root / "share" / "mergeglass";
    fs::create_directories(program.parent_path());
    fs::create_directories(share);

    // A folder without the generated manifest is no asset tree (a half-removed install).
    EXPECT_EQ(Paths::InstalledAssetRoot(program.string()), "");
    fs::create_directory(share / "manifest.json");
    EXPECT_EQ(Paths::InstalledAssetRoot(program.string()), "");
    fs::remove(share / "manifest.json");
    std::ofstream(share / "manifest.json") << "{}";
    EXPECT_EQ(Paths::InstalledAssetRoot(program.string()), share.string());
    // A program named through a dotted path resolves to the same folder.
    EXPECT_EQ(Paths::InstalledAssetRoot((root / "bin" / "." / "mergeglass").string()),
              share.string());
    EXPECT_EQ(Paths::InstalledAssetRoot(""), "");
}

TEST(PathsInstalledAssets, TheProgramKnowsItsOwnFile) {
    const std::string self = Paths::ExecutablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute());
    EXPECT_EQ(fs::path(self).filename(), "engine_core_tests");
    // A test program in the build tree has no installed tree beside it, so the build's own
    // asset folders are searched.
    EXPECT_EQ(Paths::InstalledAssetRoot(self), "");
}

}  // namespace
}  // namespace eng
