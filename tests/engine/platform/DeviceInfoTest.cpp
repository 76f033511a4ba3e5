/*
 * Checks the device identifier kept in a data directory, along with the facts reported about the
 * device and the app. Each fixture test works in its own temporary directory, and new
 * DeviceIdentifier objects on the same directory stand for restarts of the program. The data
 * directory is process-wide, so the fixture saves it first and restores it afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/DeviceIdentifier.h"
#include "platform/DeviceInfo.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class DeviceInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "mg-device-XXXXXX").string();
        root = mkdtemp(pattern.data());
        savedDataDir = Paths::DataDir();
    }
    void TearDown() override {
        Paths::SetDataDir(savedDataDir);
        fs::remove_all(root);
    }

    std::string root;
    std::string savedDataDir;
};

const std::regex HEX_ID("[0-9a-f]{32}");

TEST_F(DeviceInfoTest, IdentifierIsStableAcrossReadsAndRestarts) {
    const std::string dataDir = root + "/install";  // not made yet: the first run makes it
    std::string first;
    {
        DeviceIdentifier id(dataDir);
        first = id.Value();
        EXPECT_EQ(id.Value(), first);
    }
    EXPECT_TRUE(std::regex_match(first, HEX_ID)) << first;
    // The first object is gone by now, so an equal value must have come from what it left on disk.
    DeviceIdentifier restarted(dataDir);
    EXPECT_EQ(restarted.Value(), first);

    DeviceIdentifier otherInstall(root + "/other");
    EXPECT_NE(otherInstall.Value(), first);
}

TEST_F(DeviceInfoTest, DamagedIdentifierIsMovedAsideAndReplaced) {
    const std::string path = root + "/" + DeviceIdentifier::FILE_NAME;
    // In turn: an empty file, plain text, 32 digits in upper case, and 33 digits in lower case.
    // The last two each miss HEX_ID by a single rule, letter case and length.
    for (const char* damaged : {"", "not-an-id", "ABCDEF0123456789ABCDEF0123456789",
                                "0123456789abcdef0123456789abcdef0"}) {
        SCOPED_TRACE(damaged);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the identifier is read.
        std::ofstream(path, std::ios::trunc) << damaged;
        LogCapture log;
        const std::string fresh = DeviceIdentifier(root).Value();
        EXPECT_TRUE(std::regex_match(fresh, HEX_ID)) << fresh;
        EXPECT_EQ(DeviceIdentifier(root).Value(), fresh);
        // Two identifiers were read but only the first met the damaged file; the second found the
        // replacement and logged nothing.
        EXPECT_EQ(log.CountContaining("device id"), 1u);
    }
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        asides += entry.path().filename().string().find("device_id.corrupt-") == 0 ? 1 : 0;
    }
    // One file for each damaged text, so a later one must not overwrite an earlier one.
    EXPECT_EQ(asides, 4);
}

TEST_F(DeviceInfoTest, UniqueIdentifierFollowsTheDataDir) {
    Paths::SetDataDir(root + "/a");
    const std::string a = DeviceInfo::UniqueIdentifier();
    Paths::SetDataDir(root + "/b");
    const std::string b = DeviceInfo::UniqueIdentifier();
    Paths::SetDataDir(root + "/a");
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), a);
    EXPECT_NE(a, b);
}

TEST(DeviceFactsTest, AreSingleLineTextsAndAThreePartVersion) {
    EXPECT_TRUE(std::regex_match(DeviceInfo::AppVersion(), std::regex(R"(\d+\.\d+\.\d+)")))
        << DeviceInfo::AppVersion();
    for (const std::string* fact : {&DeviceInfo::Model(), &DeviceInfo::OperatingSystem()}) {
        EXPECT_FALSE(fact->empty());
        EXPECT_EQ(fact->find_first_of("\r\n"), std::string::npos) << *fact;
    }
}

}  // namespace
}  // namespace eng
