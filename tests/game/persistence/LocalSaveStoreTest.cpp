/*
 * Covers what happens to a record after it is restored: forced saves, uploads, the periodic save,
 * and the loading and storing of single values. The tests start from a restored record, change it
 * in memory, save it and compare the store, the fake cloud and the log. The settings writer logs a
 * save only once its text is composed, so tests that count lines first read the key or call
 * AwaitComposed. The restore must come before any save, because without a record ForceSave does
 * nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PersistenceFixture.h"
#include "core/Time.h"

namespace {

using persistence_testing::PersistenceFixture;

class LocalSaveStoreTest : public PersistenceFixture {
  protected:
    // A restored record with the given values, no cloud involved.
    void Restored(int level, int record) {
        // A failing cloud and an empty store lead to a new record through the local fallback. The
        // flag is cleared again below, so a test that wants a failing cloud has to set it after
        // this call.
        cloud->Fails = true;
        BootAndRestore();
        // Lets the half-second waits of the restore run out before the test begins.
        RunSeconds(0.6);
        cloud->Fails = false;
        // Changes memory only; the store keeps the new record until the test saves.
        save->saveData->CurrentLevel = level;
        save->saveData->Record = record;
        // Without this wait the line could arrive after log.Clear and be counted as one of the
        // test's own saves.
        Store().AwaitComposed();  // the line of the restore's save
        log.Clear();
    }
    std::string StoredText() { return Store().GetString("LocalData"); }
};

struct Level {
    int CurrentLevel;
    int Record;
};

enum class CloudHolds { Nothing, Record, Unreadable, Unreachable };

// Memory is the record held by the module, CloudArgument is what ForceSave is called with, and
// CloudRecord matters only when Cloud is Record.
struct UploadCase {
    const char* Name;
    bool SignedIn;
    bool CloudArgument;
    CloudHolds Cloud;
    Level CloudRecord;
    Level Memory;
    bool Uploaded;
};

// An upload needs a signed-in player, a save that asks for the cloud, a cloud that answers, and a
// cloud Record no higher than the one in memory. Unlike in the restore the level plays no part:
// level 9 with record 50 is replaced by level 1 with record 100.
const UploadCase UPLOAD_CASES[] = {
    {"SignedOutStaysLocal", false, true, CloudHolds::Nothing, {}, {1, 10}, false},
    {"NoCloudAsked", true, false, CloudHolds::Nothing, {}, {1, 10}, false},
    {"EmptyCloudTakesIt", true, true, CloudHolds::Nothing, {}, {1, 10}, true},
    {"EqualRecordUploads", true, true, CloudHolds::Record, {1, 100}, {1, 100}, true},
    {"HigherRecordUploads", true, true, CloudHolds::Record, {1, 100}, {1, 150}, true},
    {"CloudHigherRecordStays", true, true, CloudHolds::Record, {1, 150}, {1, 100}, false},
    {"OnlyTheRecordCountsNotTheLevel", true, true, CloudHolds::Record, {9, 50}, {1, 100}, true},
    {"UnreadableCloudIsReplaced", true, true, CloudHolds::Unreadable, {}, {1, 10}, true},
    {"UnreachableCloudChangesNothing", true, true, CloudHolds::Unreachable, {}, {1, 10}, false},
};

class LocalSaveUploadTest : public LocalSaveStoreTest,
                            public ::testing::WithParamInterface<UploadCase> {};

TEST_P(LocalSaveUploadTest, ForceSaveWritesLocallyAndUploadsOnlyWhenTheCloudIsNotBetter) {
    const UploadCase& c = GetParam();
    // Comes before the sign-in and cloud setup because it switches cloud->Fails itself.
    Restored(c.Memory.CurrentLevel, c.Memory.Record);
    games->SignedIn = c.SignedIn;
    std::string before;
    if (c.Cloud == CloudHolds::Record) {
        // The single coin sets the cloud text apart from the saved one, which has 200, so an
        // upload shows even when level and record are equal.
        before = RecordText(c.CloudRecord.CurrentLevel, c.CloudRecord.Record, 1);
    } else if (c.Cloud == CloudHolds::Unreadable) {
        before = "{\"Record\":";
    }
    if (!before.empty()) {
        cloud->Cloud["LocalData"] = before;
    }
    cloud->Fails = c.Cloud == CloudHolds::Unreachable;
    // The boot and the restore may have called the cloud already, so only the difference is
    // checked.
    const int syncsBefore = cloud->SynchronizeCalls;

    save->ForceSave(c.CloudArgument);
    Step(3);

    const std::string snapshot = eng::json::Dump(save->saveData->ToJson());
    EXPECT_EQ(StoredText(), snapshot);
    const std::string now = cloud->Cloud.count("LocalData") ? cloud->Cloud["LocalData"] : "";
    EXPECT_EQ(now, c.Uploaded ? snapshot : before);
    EXPECT_EQ(log.Count("ForceCloudSave"), c.Uploaded ? 1u : 0u);
    const bool asked = c.SignedIn && c.CloudArgument;
    // A save that asks the cloud makes one call to look at its record and a second one if it
    // uploads, giving 2 when uploaded, 1 when the cloud is better or unreachable, and 0 when
    // signed out or not asked.
    EXPECT_EQ(cloud->SynchronizeCalls - syncsBefore, asked ? (c.Uploaded ? 2 : 1) : 0);
    EXPECT_EQ(log.Count("ForceSave with no cloud"), c.SignedIn && !c.CloudArgument ? 1u : 0u);
    // The upload overwrites the unreadable cloud text, so a copy of it has to be in the settings
    // store.
    EXPECT_EQ(KeysStartingWith("LocalData.cloud-corrupt-").size(),
              c.Cloud == CloudHolds::Unreadable ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalSaveUploadTest, ::testing::ValuesIn(UPLOAD_CASES),
                         [](const ::testing::TestParamInfo<UploadCase>& info) {
                             return std::string(info.param.Name);
                         });

// The cloud answers some frames after ForceSave returns, so the text to upload must be fixed
// during the call. Reading saveData at the time of the answer would send 5 instead of 300.
TEST_F(LocalSaveStoreTest, TheUploadCarriesTheRecordAsItWasWhenSaved) {
    Restored(1, 10);
    games->SignedIn = true;
    save->saveData->Coins = 300;
    save->ForceSave(true);
    save->saveData->Coins = 5;  // changed before the cloud answered
    Step(3);
    SaveData uploaded;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(eng::Json::parse(cloud->Cloud["LocalData"]), uploaded, error));
    EXPECT_EQ(uploaded.Coins, 300);
}

// Before the restore there is no record in memory. A save at that point must neither write the key
// nor contact the cloud, or it could replace a good record that was not yet read.
TEST_F(LocalSaveStoreTest, NothingIsSavedBeforeTheRecordIsRestored) {
    games->SignedIn = true;
    save->ForceSave(true);
    Step(3);
    EXPECT_FALSE(Store().HasKey("LocalData"));
    EXPECT_EQ(cloud->SynchronizeCalls, 0);
}

TEST_F(LocalSaveStoreTest, ThePeriodicSaveRunsEverySixtySecondsOfGameTime) {
    games->SignedIn = true;
    BootAndRestore();  // the cloud is empty: a new record
    ASSERT_TRUE(save->saveData.has_value());
    const double bootedAt = eng::Time::ScaledTime();
    save->saveData->Coins = 7;  // changed in memory only

    // The store is checked 59.9 and then 60.1 seconds after the record was announced, so the save
    // has to fall between the two.
    RunSeconds(59.9 - (eng::Time::ScaledTime() - bootedAt));
    // 200 is the Coins value of a new record, so the change to 7 is not stored yet.
    EXPECT_NE(StoredText().find("\"Coins\":200"), std::string::npos);
    EXPECT_FALSE(cloud->Cloud.count("LocalData"));

    RunSeconds(0.2);
    // Gives the fake cloud a few frames to answer before its copy is checked.
    Step(3);
    EXPECT_NE(StoredText().find("\"Coins\":7"), std::string::npos);
    ASSERT_TRUE(cloud->Cloud.count("LocalData"));
    EXPECT_NE(cloud->Cloud["LocalData"].find("\"Coins\":7"), std::string::npos);

    // Without focus the game clock stands still, and so does the periodic save.
    save->saveData->Coins = 8;
    eng::Time::SetTimeScale(0.0f);
    RunSeconds(120.0);
    EXPECT_NE(StoredText().find("\"Coins\":7"), std::string::npos);
    eng::Time::SetTimeScale(1.0f);
    // The timer goes on from where it stopped, so another 60 seconds of running clock are enough
    // to store the 8.
    RunSeconds(60.0);
    EXPECT_NE(StoredText().find("\"Coins\":8"), std::string::npos);
}

TEST_F(LocalSaveStoreTest, BootingTwiceStartsOnePeriodicSave) {
    // A second loop started by the second call would show as two saves in the minute counted
    // below.
    save->Boot().Forget();
    save->Boot().Forget();
    cloud->Fails = true;
    save->RestoreData();
    RunSeconds(1.0);
    // The writer logs a save once it has composed its text: the lines counted are those of the
    // saves made between the two waits.
    Store().AwaitComposed();
    log.Clear();
    RunSeconds(60.0);
    Store().AwaitComposed();
    EXPECT_EQ(log.CountContaining("Saved SaveData data: "), 1u);
}

TEST_F(LocalSaveStoreTest, SignedInBootSynchronizesWithoutTheBaseBootAndLogsTheAnswer) {
    games->SignedIn = true;
    eng::Task<void> boot = save->Boot();
    // Boot does not wait for the cloud: its task is complete at once, and the answer appears in
    // the log within the next two frames.
    EXPECT_TRUE(boot.IsCompleted());
    EXPECT_EQ(cloud->SynchronizeCalls, 1);
    Step(2);
    EXPECT_FALSE(save->IsBooted);
    EXPECT_EQ(log.Count("Received synchronize finish callback."), 1u);
    EXPECT_EQ(log.Count("Status: True"), 1u);
}

struct LoadCase {
    const char* Name;
    std::optional<std::string> Stored;  // none: the key is missing
    bool Loads;
    int Value;
    const char* LogLine;  // exact, or the start of the line when it ends with "Error: "
};

// The text "42" in quotes is not turned into a number, and 4294967296 is 2 to the power of 32, too
// large for a 32-bit int.
const LoadCase LOAD_CASES[] = {
    {"Missing", std::nullopt, false, 0, "Failed to load Int32 data"},
    {"Integer", "42", true, 42, "Loaded Int32 data: 42"},
    {"NotJson", "forty", false, 0, "Failed to load Int32 data. Error: "},
    {"Text", "\"42\"", false, 0, "Failed to load Int32 data. Error: "},
    {"TooLarge", "4294967296", false, 0, "Failed to load Int32 data. Error: "},
};

TEST_F(LocalSaveStoreTest, TryLoadGivesTheDefaultAndAnErrorLineForWhatDoesNotRead) {
    for (const LoadCase& c : LOAD_CASES) {
        SCOPED_TRACE(c.Name);
        Store().DeleteAll();
        if (c.Stored) {
            Store().SetString("ScoreRuntime", *c.Stored);
        }
        log.Clear();
        // Starts at -1 so that the expected 0 proves a failed load writes the default and does not
        // leave the variable alone.
        int value = -1;
        EXPECT_EQ(LocalSave::TryLoad("ScoreRuntime", value), c.Loads);
        EXPECT_EQ(value, c.Value);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Level, c.Loads ? eng::LogLevel::Info : eng::LogLevel::Error);
        // rfind with position 0 finds the text only at the start of the line, so this is a prefix
        // test.
        EXPECT_EQ(log.Lines()[0].Text.rfind(c.LogLine, 0), 0u) << log.Lines()[0].Text;
        // The wording of the reason is left open, but there has to be one after the prefix.
        if (std::string(c.LogLine).ends_with("Error: ")) {
            EXPECT_GT(log.Lines()[0].Text.size(), std::string(c.LogLine).size());
        }
    }
}

// The writer composes the record's text: stored and logged as the record's own JSON, and a
// record changed between two saves is stored as it was at each save.
TEST_F(LocalSaveStoreTest, ARecordIsStoredAndLoggedAsItsJsonAtTheMomentOfTheSave) {
    SaveData full;
    full.Record = 98765;
    full.Coins = 3;
    full.SoundVolume = 0.1f;
    full.Language = "ru";
    full.DailyRecordDate = eng::DateTime::FromParts(2026, 12, 24, 23, 59, 58);
    full.BoostersData.emplace();
    (*full.BoostersData)["Destroy"] = 2;
    (*full.BoostersData)["Slime"] = 0;
    full.CompletedLevels = {1, 2, 5};
    // The new record has no BoostersData and an empty list, the full one has both filled, so
    // either form is written.
    for (const SaveData& record : {SaveData{}, full}) {
        const std::string expected = eng::json::Dump(record.ToJson());
        SCOPED_TRACE(expected);
        SaveData changed = record;
        log.Clear();
        LocalSave::Save(changed, "LocalData");
        changed.Coins += 1000;  // after the save: not part of it
        // Reading the key has to yield the finished text even if the writer is still at work; the
        // log line is counted right after, with no further wait.
        EXPECT_EQ(Store().GetString("LocalData"), expected);
        EXPECT_EQ(log.Count("Saved SaveData data: " + expected, eng::LogLevel::Info), 1u);
    }
}

TEST_F(LocalSaveStoreTest, SaveStoresTheJsonAndLogsIt) {
    LocalSave::Save(1234, "ScoreRuntime");
    EXPECT_EQ(Store().GetString("ScoreRuntime"), "1234");
    EXPECT_EQ(log.Count("Saved Int32 data: 1234", eng::LogLevel::Info), 1u);
}

}  // namespace
