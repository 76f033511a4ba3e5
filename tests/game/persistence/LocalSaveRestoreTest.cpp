/*
 * Drives the restore of a save record from a fake cloud and the device's settings store, and
 * checks which copy becomes the running record. A table pairs a state of the cloud with a state of
 * the device and names the winner, and each row runs signed in and signed out. The copies are put
 * in place before BootAndRestore; the checks then follow the result through the record, the log,
 * the stored text, the uploads and the texts kept aside. Two more tests move time by hand to pin
 * when the record is announced and when the blocker goes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PersistenceFixture.h"

namespace {

using persistence_testing::PersistenceFixture;

// Only Holds counts as a successful cloud load. The other three states take the same fallback to
// the device, or to a new record when the device has nothing readable.
enum class Cloud { Empty, Fails, Holds, Unreadable };
enum class Local { None, Holds, Unreadable };
enum class Winner { Cloud, Local, New };

struct Level {
    int CurrentLevel;
    int Record;
};

// A Level is read only for a side whose state is Holds; rows leave it as {} otherwise.
struct RestoreCase {
    const char* Name;
    Cloud CloudState;
    Level CloudRecord;
    Local LocalState;
    Level LocalRecord;
    Winner Expected;
};

// Different coins mark the copies, so the winner shows even when level and record are equal: in
// EqualKeepsTheDevicesCopy both sides are {5, 100}, and only 22 instead of 11 proves the device's
// copy was kept.
constexpr int CLOUD_COINS = 11;
constexpr int LOCAL_COINS = 22;
// Cut off after a key, so it cannot be parsed. The same text is later compared with what was kept
// aside.
constexpr const char* UNREADABLE = "{\"Record\": 5, \"Coins\": ";

// The level decides first and the record only between equal levels: {6, 10} beats {5, 900}, {5,
// 120} beats {5, 100}, and a full tie stays with the device.
const RestoreCase RESTORE_CASES[] = {
    {"FirstStart", Cloud::Empty, {}, Local::None, {}, Winner::New},
    {"CloudEmptyLocalKept", Cloud::Empty, {}, Local::Holds, {3, 50}, Winner::Local},
    {"CloudFailsLocalKept", Cloud::Fails, {}, Local::Holds, {3, 50}, Winner::Local},
    {"CloudFailsNothingLocal", Cloud::Fails, {}, Local::None, {}, Winner::New},
    {"LocalBetterRecordSameLevel", Cloud::Holds, {5, 100}, Local::Holds, {5, 120}, Winner::Local},
    {"EqualKeepsTheDevicesCopy", Cloud::Holds, {5, 100}, Local::Holds, {5, 100}, Winner::Local},
    {"LocalWorseRecordSameLevel", Cloud::Holds, {5, 120}, Local::Holds, {5, 100}, Winner::Cloud},
    {"LocalHigherLevelWinsWhateverTheRecord",
     Cloud::Holds,
     {5, 900},
     Local::Holds,
     {6, 10},
     Winner::Local},
    {"CloudHigherLevelWinsWhateverTheRecord",
     Cloud::Holds,
     {6, 10},
     Local::Holds,
     {5, 900},
     Winner::Cloud},
    {"CloudOnly", Cloud::Holds, {5, 100}, Local::None, {}, Winner::Cloud},
    {"UnreadableCloudLocalKept", Cloud::Unreadable, {}, Local::Holds, {3, 50}, Winner::Local},
    {"UnreadableLocalCloudTaken", Cloud::Holds, {2, 10}, Local::Unreadable, {}, Winner::Cloud},
    {"UnreadableLocalNoCloud", Cloud::Empty, {}, Local::Unreadable, {}, Winner::New},
};

// The bool is the sign-in state. The 13 rows combined with both values give 26 tests, and the
// winner must not depend on it.
class LocalSaveRestoreTest : public PersistenceFixture,
                             public ::testing::WithParamInterface<std::tuple<RestoreCase, bool>> {};

TEST_P(LocalSaveRestoreTest, ChoosesTheRecordAndAnnouncesItOnce) {
    const RestoreCase& c = std::get<0>(GetParam());
    const bool signedIn = std::get<1>(GetParam());
    games->SignedIn = signedIn;
    std::string cloudText;
    if (c.CloudState == Cloud::Holds) {
        cloudText = RecordText(c.CloudRecord.CurrentLevel, c.CloudRecord.Record, CLOUD_COINS);
    } else if (c.CloudState == Cloud::Unreadable) {
        cloudText = UNREADABLE;
    }
    // Empty text means there is no copy, so the key is left unset instead of holding an empty
    // string.
    if (!cloudText.empty()) {
        cloud->Cloud["LocalData"] = cloudText;
    }
    cloud->Fails = c.CloudState == Cloud::Fails;
    std::string localText;
    if (c.LocalState == Local::Holds) {
        localText = RecordText(c.LocalRecord.CurrentLevel, c.LocalRecord.Record, LOCAL_COINS);
    } else if (c.LocalState == Local::Unreadable) {
        localText = UNREADABLE;
    }
    if (!localText.empty()) {
        Store().SetString("LocalData", localText);
    }

    BootAndRestore();
    RunSeconds(1.0);  // past the blocker's last wait

    // These asserts stop the test before the record is dereferenced below.
    ASSERT_EQ(restored, 1);
    ASSERT_TRUE(save->saveData.has_value());
    EXPECT_EQ(LocalSave::Running(), save);
    const SaveData& data = *save->saveData;
    switch (c.Expected) {
        case Winner::Cloud:
            EXPECT_EQ(data.Coins, CLOUD_COINS);
            EXPECT_EQ(data.CurrentLevel, c.CloudRecord.CurrentLevel);
            EXPECT_EQ(data.Record, c.CloudRecord.Record);
            break;
        case Winner::Local:
            EXPECT_EQ(data.Coins, LOCAL_COINS);
            EXPECT_EQ(data.CurrentLevel, c.LocalRecord.CurrentLevel);
            EXPECT_EQ(data.Record, c.LocalRecord.Record);
            break;
        case Winner::New: {
            // A new record, stamped with the time it was first saved.
            SaveData unstamped = data;
            EXPECT_TRUE(unstamped.SavedAtUtc.has_value());
            unstamped.SavedAtUtc.reset();
            EXPECT_EQ(unstamped, SaveData{});
            break;
        }
    }
    // A readable cloud record takes the cloud path even when the local record wins there.
    const bool cloudRead = c.CloudState == Cloud::Holds;
    EXPECT_EQ(log.Count("Success cloud load"), cloudRead ? 2u : 0u);
    EXPECT_EQ(log.Count("Fail cloud load"), cloudRead ? 0u : 1u);
    // This line is expected only on the fallback path. When the cloud was read and the local copy
    // still won, as with {5, 120} against {5, 100}, the count must be 0.
    EXPECT_EQ(log.Count("Local Data Load"), !cloudRead && c.Expected == Winner::Local ? 1u : 0u);
    EXPECT_EQ(log.Count("Create new data"), c.Expected == Winner::New ? 1u : 0u);
    // The device holds the chosen record; the restore itself never uploads.
    SaveData stored;
    ASSERT_TRUE(LocalSave::TryLoad("LocalData", stored));
    EXPECT_EQ(stored, data);
    EXPECT_TRUE(cloud->Uploads.empty());
    // The cloud text must be untouched, an unreadable one included; a missing key compares as
    // empty text.
    EXPECT_EQ(cloud->Cloud.count("LocalData") ? cloud->Cloud["LocalData"] : "", cloudText);

    EXPECT_EQ(timerStarts, 1);
    // front and back need at least one entry. The blocker must be raised first and released last.
    ASSERT_FALSE(blocker.empty());
    EXPECT_TRUE(blocker.front());
    EXPECT_FALSE(blocker.back());
    // Signed in, the module leaves the base boot out and stays unbooted.
    EXPECT_EQ(save->IsBooted, !signedIn);

    // Unreadable records are kept aside, byte for byte, before anything replaces them.
    std::vector<std::pair<std::string, std::string>> keptLocal =
        KeysStartingWith("LocalData.corrupt-");
    std::vector<std::pair<std::string, std::string>> keptCloud =
        KeysStartingWith("LocalData.cloud-corrupt-");
    ASSERT_EQ(keptLocal.size(), c.LocalState == Local::Unreadable ? 1u : 0u);
    ASSERT_EQ(keptCloud.size(), c.CloudState == Cloud::Unreadable ? 1u : 0u);
    if (!keptLocal.empty()) {
        EXPECT_EQ(keptLocal[0].first, "LocalData.corrupt-20261222-120000");
        EXPECT_EQ(keptLocal[0].second, UNREADABLE);
    }
    if (!keptCloud.empty()) {
        EXPECT_EQ(keptCloud[0].second, UNREADABLE);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalSaveRestoreTest,
                         ::testing::Combine(::testing::ValuesIn(RESTORE_CASES), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RestoreCase, bool>>& info) {
                             // Gives names such as FirstStart_SignedIn.
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "_SignedIn" : "_SignedOut");
                         });

class LocalSaveRestoreTimingTest : public PersistenceFixture {};

TEST_F(LocalSaveRestoreTimingTest, ACloudFailureFallsBackHalfASecondLaterAndReleasesTheBlocker) {
    cloud->Fails = true;
    save->RestoreData();
    EXPECT_EQ(blocker, (std::vector<bool>{true}));
    // The checks at 0.45 and 0.55 seconds bracket the half-second wait without depending on the
    // exact frame it ends in.
    RunSeconds(0.45);
    EXPECT_EQ(restored, 0);
    RunSeconds(0.1);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(blocker, (std::vector<bool>{true, false}));
}

TEST_F(LocalSaveRestoreTimingTest, ACloudRecordIsAnnouncedAtOnceAndTheBlockerGoesHalfASecondLater) {
    cloud->Cloud["LocalData"] = RecordText(1, 1, CLOUD_COINS);
    save->RestoreData();
    // Runs just the frames the fake cloud takes to answer. The record is announced by then while
    // the blocker is still up, so the half second is counted from here and not from RestoreData.
    Step(cloud->DelayFrames);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(blocker, (std::vector<bool>{true}));
    RunSeconds(0.45);
    EXPECT_EQ(blocker, (std::vector<bool>{true}));
    RunSeconds(0.1);
    EXPECT_EQ(blocker, (std::vector<bool>{true, false}));
}

}  // namespace
