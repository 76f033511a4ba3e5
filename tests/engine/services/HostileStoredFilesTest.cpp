/*
 * Puts things that are not ordinary small files where the engine expects its stored JSON, and
 * checks that each reader gets past them. Every test but the last walks the same list of kinds,
 * building one at the exact path the reader will open. The reader must then come up without the
 * stored key and log the problem exactly once; the two stores must also have put the entry aside.
 * The last test pins down the size limit itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/AtomicFile.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "services/LocalCloudStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// What start-up reads (the settings store, the cloud folder's file, the deployment settings)
// reads only regular files up to a size limit: a FIFO, a link to /dev/zero, a folder or an
// oversized file neither blocks, nor eats memory, nor is lost: it is moved aside and logged.
class HostileStoredFilesTest : public testing::EngineFixture {
  protected:
    // Make creates the entry at the given path, where nothing may exist yet: mkfifo fails on a
    // name already taken. Each round therefore works in a TempDir of its own.
    struct Kind {
        const char* Name;
        std::function<void(const std::string& path)> Make;
    };

    static std::vector<Kind> Kinds() {
        // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an
        // end. The oversized file is well-formed JSON with a LocalData key, and its value alone
        // fills the limit, so the 16 characters around it push it over. Size is the only reason to
        // refuse it.
        return {
            {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
            {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
            {"folder", [](const std::string& p) { fs::create_directory(p); }},
            {"oversized",
             [](const std::string& p) {
                 std::ofstream out(p, std::ios::binary);
                 out << "{\"LocalData\":\"" << std::string(AtomicFile::MAX_STORED_BYTES, 'x')
                     << "\"}";
             }},
        };
    }

    // rfind with position 0 can match only at the start of the name, so this counts names that
    // begin with prefix, whatever follows it.
    static int AsideCount(const std::string& folder, const std::string& prefix) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            n += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // One capture serves a whole test, so each round clears it before counting messages.
    LogCapture log;
};

TEST_F(HostileStoredFilesTest, TheSettingsStoreMovesThemAsideAndStartsEmpty) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testing::TempDir dir;
        kind.Make(dir.Path() + "/prefs.json");
        log.Clear();
        SettingsStore& store = SettingsStore::Instance();
        store.Open(dir.Path());
        EXPECT_FALSE(store.HasKey("LocalData"));
        EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
        EXPECT_EQ(AsideCount(dir.Path(), "prefs.json.corrupt-"), 1);
        // The name has to be usable again after the move. symlink_status does not follow links, so
        // a link still standing there could not pass for a regular file.
        store.SetInt("Session", 1);
        store.FlushAndWait();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path() + "/prefs.json")));
        // The store is a singleton that outlives this round, so it is taken off the folder before
        // dir goes out of scope.
        store.Open({});
    }
}

TEST_F(HostileStoredFilesTest, TheCloudFolderMovesThemAsideAndStartsEmpty) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testing::TempDir dir;
        const std::string folder = dir.Path() + "/cloud";
        fs::create_directory(folder);
        kind.Make(folder + "/keyvalue.json");
        log.Clear();
        LocalCloudStore store(LocalCloudStoreDef{folder, 1});
        std::optional<bool> synced;
        store.Synchronize([&synced](bool ok) { synced = ok; });
        // Stops as soon as there is an answer, be it true or false, since !synced asks only
        // whether a value is present. The cap of 200 frames turns a missing answer into a failed
        // check, not an endless loop.
        for (int i = 0; i < 200 && !synced; ++i) {
            Step();
        }
        EXPECT_EQ(synced, true);
        EXPECT_FALSE(store.HasKey("LocalData"));
        EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
        EXPECT_EQ(AsideCount(folder, "keyvalue.json.corrupt-"), 1);
    }
}

// Here the refusal shows in the return value of LoadFile as well as in one log message, and no key
// of the file may be found afterwards.
TEST_F(HostileStoredFilesTest, DeploymentSettingsRefuseThem) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testing::TempDir dir;
        const std::string path = dir.Path() + "/deployment.json";
        kind.Make(path);
        log.Clear();
        DeploymentSettings settings;
        EXPECT_FALSE(settings.LoadFile(path));
        EXPECT_EQ(log.CountContaining("Cannot read the configuration file"), 1u);
        EXPECT_FALSE(settings.Find("LocalData").has_value());
    }
}

// The limit is inclusive: exactly MAX_STORED_BYTES bytes are read in full, and one byte more gives
// TooLarge. Both streams are temporaries that close at the end of their statement, so the bytes
// are in the file before it is read.
TEST_F(HostileStoredFilesTest, AFileJustUnderTheLimitStillReads) {
    testing::TempDir dir;
    const std::string path = dir.Path() + "/big.json";
    const std::string text(AtomicFile::MAX_STORED_BYTES, ' ');
    std::ofstream(path, std::ios::binary) << text;
    AtomicFile::ReadResult read = AtomicFile::ReadLimited(path);
    EXPECT_EQ(read.Status, AtomicFile::ReadStatus::Read);
    EXPECT_EQ(read.Text.size(), text.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << ' ';
    EXPECT_EQ(AtomicFile::ReadLimited(path).Status, AtomicFile::ReadStatus::TooLarge);
}

}  // namespace
}  // namespace eng
