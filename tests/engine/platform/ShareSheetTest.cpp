/*
 * Tests the share sheets against real files in a temporary folder and against the recording fake.
 * The fixture redirects the data folder, fixes the local time offset and saves the pictures
 * variable of the environment, then puts all of it back, because these are process-wide and would
 * leak into other tests. Each picture goes through the Share helper, which also checks the timing
 * rule: a sheet reports its result on the next frame, not from inside the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/DateTime.h"
#include "core/Paths.h"
#include "platform/FakeShareSheet.h"
#include "platform/FileShareSheet.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> PICTURE = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F',
                                           'I',  'F',  0x00, 0x0D, 0x0A, 0xFF, 0xD9};

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // Binary mode keeps line-end bytes unchanged on every platform. A file that cannot be opened
    // gives an empty vector, which then fails the comparison with the picture.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShareSheetTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // File names carry the local time, so a fixed offset of zero makes them the same in every
        // time zone.
        DateTime::OverrideLocalOffset(0);
        std::string pattern = (fs::temp_directory_path() / "mg-share-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, hence the local,
        // writable string. The unique folder keeps parallel runs apart.
        root = mkdtemp(pattern.data());
        savedDataDir = Paths::DataDir();
        // Keeps fallback files inside the temporary folder, away from the real data folder.
        Paths::SetDataDir(root + "/data");
        if (const char* xdg = std::getenv("XDG_PICTURES_DIR")) {
            // Copied, because the pointer from getenv may become invalid once a test calls setenv.
            // If the variable was unset, the optional stays empty and TearDown unsets it again
            // instead of leaving an empty value.
            savedXdg = xdg;
        }
    }
    void TearDown() override {
        if (savedXdg) {
            setenv("XDG_PICTURES_DIR", savedXdg->c_str(), 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        Paths::SetDataDir(savedDataDir);
        DateTime::OverrideLocalOffset(std::nullopt);
        fs::remove_all(root);
        EngineFixture::TearDown();
    }

    // Shares and runs frames until the sheet closes; checks that it closes on a later frame.
    ShareResult Share(IShareSheet& sheet, std::vector<std::uint8_t> bytes) {
        std::optional<ShareResult> result;
        // The callback writes to a local of this helper, which is why the sheet has to close
        // before the helper returns.
        sheet.ShareImage(std::move(bytes), [&](const ShareResult& r) { result = r; });
        EXPECT_FALSE(result.has_value()) << "closed inside ShareImage";
        Step();
        EXPECT_TRUE(result.has_value()) << "not closed on the next frame";
        // If the sheet did not close, a default result lets the caller go on to its own checks
        // instead of reading an empty optional.
        return result.value_or(ShareResult{});
    }

    std::string root;
    std::string savedDataDir;
    std::optional<std::string> savedXdg;
};

TEST_F(ShareSheetTest, StoresThePictureInThePicturesFolderOrTheFallback) {
    // Just these two folders exist; the "missing" folder named in the last row is left out on
    // purpose, so that row must end in the fallback.
    fs::create_directories(root + "/Pictures");
    fs::create_directories(root + "/xdg");
    struct Row {
        const char* Name;
        std::string PicturesDir;  // empty: from the environment
        std::string Xdg;          // empty: unset
        std::string ExpectedFolder;
    };
    const Row rows[] = {
        {"given pictures folder", root + "/Pictures", "", root + "/Pictures/MergeGlass"},
        {"XDG pictures folder", "", root + "/xdg", root + "/xdg/MergeGlass"},
        {"no pictures folder", root + "/missing", "", root + "/data/shared"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        if (!row.Xdg.empty()) {
            setenv("XDG_PICTURES_DIR", row.Xdg.c_str(), 1);
        } else {
            // Unset explicitly, since the machine or the previous row may have left a value that
            // would win over the fallback.
            unsetenv("XDG_PICTURES_DIR");
        }
        FileShareSheetDef def;
        def.PicturesDir = row.PicturesDir;
        FileShareSheet sheet(def);

        const ShareResult first = Share(sheet, PICTURE);
        const ShareResult second = Share(sheet, PICTURE);  // same moment: a second name
        for (const ShareResult* r : {&first, &second}) {
            ASSERT_EQ(r->Code, ShareResultCode::Shared) << r->Error;
            EXPECT_EQ(fs::path(r->Path).parent_path().string(), row.ExpectedFolder);
            EXPECT_EQ(ReadBytes(r->Path), PICTURE);
        }
        EXPECT_NE(first.Path, second.Path);
        // Named after the engine clock's moment (the virtual start), not the system's.
        EXPECT_EQ(fs::path(first.Path).filename().string().rfind("MergeGlass_2026-12-22_12-00-", 0),
                  0u)
            << first.Path;
    }
}

TEST_F(ShareSheetTest, ReportsFailureWithAReason) {
    // A path below a plain file cannot become a folder whatever rights the user has, so this fails
    // even for an administrator, where a write-protected folder might not.
    std::ofstream(root + "/plainfile") << "x";
    FileShareSheetDef unwritable;
    unwritable.PicturesDir = root + "/missing";
    unwritable.FallbackDir = root + "/plainfile/shared";  // under a file: cannot be made
    struct Row {
        const char* Name;
        FileShareSheetDef Def;
        std::vector<std::uint8_t> Bytes;
    };
    const Row rows[] = {
        {"no picture", FileShareSheetDef{}, {}},
        {"no folder", unwritable, PICTURE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        FileShareSheet sheet(row.Def);
        // Failures take the same route as successes: Share also insists that they arrive on the
        // next frame.
        const ShareResult result = Share(sheet, row.Bytes);
        EXPECT_EQ(result.Code, ShareResultCode::Failed);
        EXPECT_FALSE(result.Error.empty());
        EXPECT_TRUE(result.Path.empty());
    }
}

TEST_F(ShareSheetTest, FakeRecordsPicturesAndClosesAsTold) {
    FakeShareSheet fake;
    EXPECT_EQ(Share(fake, PICTURE).Code, ShareResultCode::Shared);
    fake.CloseWith(ShareResultCode::Failed, "no network");
    const ShareResult failed = Share(fake, {1, 2, 3});
    EXPECT_EQ(failed.Code, ShareResultCode::Failed);
    EXPECT_EQ(failed.Error, "no network");
    // The picture whose sharing was told to fail is recorded too, in order of the calls.
    ASSERT_EQ(fake.Shared().size(), 2u);
    EXPECT_EQ(fake.Shared()[0], PICTURE);
    EXPECT_EQ(fake.Shared()[1], (std::vector<std::uint8_t>{1, 2, 3}));

    IShareSheet::SetCurrent(&fake);
    EXPECT_EQ(&IShareSheet::Current(), &fake);
    // The fake lives on this test's stack, so the global pointer has to be cleared before it goes
    // away.
    IShareSheet::SetCurrent(nullptr);
}

}  // namespace
}  // namespace eng
