/*
 * Plants one kind of unreadable entry after another where a stored file belongs and checks how
 * each reader copes with it. Four tests walk the same table of kinds, with a fresh temporary
 * folder per kind: the entry is made first, the captured log is cleared, the reader is run, and
 * then the log, the values and in most cases the folder are examined. The settings store, the
 * cloud store and the leaderboards must set the entry aside and carry on empty, while the
 * deployment settings have to refuse the load. The last test pins the size limit to the byte.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/AtomicFile.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "services/LocalCloudStore.h"
#include "services/LocalGameServices.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// What start-up reads (the settings store, the cloud folder's files, the deployment settings)
// reads only regular files up to a size limit: a FIFO, a link to /dev/zero or to nothing, a
// folder or an oversized file neither blocks, nor eats memory, nor is lost, nor passes for a
// first start: it is moved aside and logged.
class HostileStoredFilesTest : public testing::EngineFixture {
  protected:
    // Make puts the entry at the full path it is given. Nothing may exist there yet, because
    // mkfifo and create_symlink fail on a name that is taken.
    struct Kind {
        const char* Name;
        std::function<void(const std::string& path)> Make;
    };

    static std::vector<Kind> Kinds() {
        return {
            {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
            {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
            {"folder", [](const std::string& p) { fs::create_directory(p); }},
            {"link to a missing file",
             [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
            {"oversized",
             [](const std::string& p) {
                 std::ofstream out(p, std::ios::binary);
                 // The wrapping adds 16 bytes to MAX_STORED_BYTES of filler, so the file is over
                 // the limit while still being well-formed JSON: only its size can be the reason
                 // to refuse it. A reader that took it after all would have the key LocalData,
                 // which the tests look for.
                 out << "{\"LocalData\":\"" << std::string(AtomicFile::MAX_STORED_BYTES, 'x')
                     << "\"}";
             }},
        };
    }

    // Searching with rfind from position 0 can match only at the start of a name, which makes it a
    // prefix test: "prefs.json.corrupt-1" counts for the prefix "prefs.json.corrupt-", a new
    // "prefs.json" beside it does not.
    static int AsideCount(const std::string& folder, const std::string& prefix) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            n += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // One capture serves all rounds of a test, so each round clears it before the reader runs;
    // otherwise the expected count of exactly 1 would include the messages of earlier kinds.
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
        store.SetInt("Session", 1);
        store.FlushAndWait();
        // symlink_status looks at the entry itself and does not follow it, so a link still
        // standing under this name would fail the check even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path() + "/prefs.json")));
        // The store is a singleton that outlives the round, while the folder belongs to a TempDir
        // that ends with it, so the store is not left open on that folder.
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
        // The optional stays empty until the callback runs, which keeps "no answer yet" apart from
        // "answered false". After 200 steps the wait gives up, and a still empty value fails the
        // comparison with true below.
        for (int i = 0; i < 200 && !synced; ++i) {
            Step();
        }
        EXPECT_EQ(synced, true);
        EXPECT_FALSE(store.HasKey("LocalData"));
        EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
        EXPECT_EQ(AsideCount(folder, "keyvalue.json.corrupt-"), 1);
    }
}

TEST_F(HostileStoredFilesTest, TheLeaderboardsMoveThemAsideAndStartEmpty) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testing::TempDir dir;
        const std::string folder = dir.Path() + "/cloud";
        fs::create_directory(folder);
        kind.Make(folder + "/leaderboards.json");
        log.Clear();
        LocalGameServicesDef def;
        def.Directory = folder;
        def.DelayFrames = 1;
        auto services = std::make_unique<LocalGameServices>(def);
        // The match takes in the full path and stops at the bracket, so the wording of the reason
        // behind it is left open.
        EXPECT_EQ(log.CountContaining("Leaderboards file " + folder +
                                      "/leaderboards.json cannot be read ("),
                  1u);
        EXPECT_EQ(AsideCount(folder, "leaderboards.json.corrupt-"), 1);
        std::optional<std::size_t> shown;
        // The scores are asked for before the new one is reported, so the answer must be an empty
        // list, not one holding 42. The loop below waits for the report alone and relies on the
        // earlier request being answered by then.
        services->LoadScores(Leaderboard{"Score", 10, LeaderboardTimeScope::AllTime},
                             [&shown](const LeaderboardScores& a) { shown = a.Scores.size(); });
        std::optional<bool> reported;
        services->ReportScore("Score", 42,
                              [&reported](bool ok, const std::string&) { reported = ok; });
        for (int i = 0; i < 200 && !reported; ++i) {
            Step();
        }
        EXPECT_EQ(shown, 0u);
        EXPECT_EQ(reported, true);
        services.reset();  // the pending write is finished first
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/leaderboards.json")));
    }
}

// This reader has no empty state to carry on with: the load returns false, one message is logged
// and no value is taken over. Whether the entry was renamed is not checked here.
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

// The limit itself is still allowed: exactly MAX_STORED_BYTES spaces are read whole, and one more
// byte turns the result into TooLarge.
TEST_F(HostileStoredFilesTest, AFileJustUnderTheLimitStillReads) {
    testing::TempDir dir;
    const std::string path = dir.Path() + "/big.json";
    const std::string text(AtomicFile::MAX_STORED_BYTES, ' ');
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before ReadLimited opens it. The append below relies on the same.
    std::ofstream(path, std::ios::binary) << text;
    AtomicFile::ReadResult read = AtomicFile::ReadLimited(path);
    EXPECT_EQ(read.Status, AtomicFile::ReadStatus::Read);
    EXPECT_EQ(read.Text.size(), text.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << ' ';
    EXPECT_EQ(AtomicFile::ReadLimited(path).Status, AtomicFile::ReadStatus::TooLarge);
}

}  // namespace
}  // namespace eng
