#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "PersistenceFixture.h"
#include "core/Clock.h"
#include "services/FakeLocalization.h"

// What a record keeps from one save to the next: its save time (which settles ties between the
// device and the cloud), the fields a newer build wrote, and values brought into their ranges.
namespace persistence_testing {
namespace {

class RecordKeepingTest : public PersistenceFixture {
  protected:
    // A record's text with the given save time ("" for none) and extra fields merged in.
    static std::string Text(int level, int record, int coins, const std::string& savedAt,
                            const char* extra = "{}") {
        SaveData data;
        data.CurrentLevel = level;
        data.Record = record;
        data.Coins = coins;
        eng::Json json = data.ToJson();
        if (!savedAt.empty()) {
            json[SaveData::SAVED_AT_KEY] = savedAt;
        }
        const eng::Json more = eng::Json::parse(extra);
        for (auto it = more.begin(); it != more.end(); ++it) {
            json[it.key()] = it.value();
        }
        return eng::json::Dump(json);
    }

    // Restores from a cloud copy and a device copy; signed in, so the cloud is read.
    void RestoreFrom(const std::string& cloudText, const std::string& localText) {
        games->SignedIn = true;
        if (!cloudText.empty()) {
            cloud->Cloud["LocalData"] = cloudText;
        }
        if (!localText.empty()) {
            Store().SetString("LocalData", localText);
        }
        BootAndRestore();
        RunSeconds(1.0);
        ASSERT_EQ(restored, 1);
    }

    // Saves with an upload and gives back the stored and the uploaded text.
    std::pair<eng::Json, eng::Json> SaveBoth() {
        save->ForceSave(true);
        Step(3);
        Store().AwaitComposed();
        return {eng::Json::parse(Store().GetString("LocalData")),
                eng::Json::parse(cloud->Cloud["LocalData"])};
    }

    void OfferLanguages() {
        auto languages = std::make_unique<eng::FakeLocalization>();
        languages->Known = {"en", "ru", "ua", "kz"};
        eng::Services::SetLocalization(std::move(languages));
    }
};

constexpr int CLOUD_COINS = 11;
constexpr int LOCAL_COINS = 22;

struct TieCase {
    const char* Name;
    int CloudLevel;
    int CloudRecord;
    const char* CloudSaved;
    int LocalLevel;
    int LocalRecord;
    const char* LocalSaved;
    bool CloudWins;
};

// Level first, then Record; on a tie the later save, when both copies say when they were saved.
const TieCase TIE_CASES[] = {
    {"NoTimesKeepTheDevicesCopy", 5, 100, "", 5, 100, "", false},
    {"TheCloudSavedLater", 5, 100, "2026-05-01T10:00:00Z", 5, 100, "2026-05-01T09:00:00Z", true},
    {"TheDeviceSavedLater", 5, 100, "2026-05-01T09:00:00Z", 5, 100, "2026-05-01T10:00:00Z", false},
    {"TheSameMomentKeepsTheDevicesCopy", 5, 100, "2026-05-01T10:00:00Z", 5, 100,
     "2026-05-01T10:00:00.0000000Z", false},
    // 12:00 at +03:00 is 09:00 UTC: earlier than the cloud's 10:00 UTC.
    {"MomentsCompareAcrossZones", 5, 100, "2026-05-01T10:00:00Z", 5, 100,
     "2026-05-01T12:00:00+03:00", true},
    {"OnlyTheCloudHasATime", 5, 100, "2026-05-01T10:00:00Z", 5, 100, "", false},
    {"OnlyTheDeviceHasATime", 5, 100, "", 5, 100, "2026-05-01T10:00:00Z", false},
    {"AnUnzonedTimeCountsAsNone", 5, 100, "2026-05-01T10:00:00", 5, 100, "2026-05-01T09:00:00Z",
     false},
    {"ALaterSaveDoesNotBeatAHigherLevel", 6, 10, "2026-05-01T09:00:00Z", 5, 900,
     "2026-05-01T10:00:00Z", true},
    {"ALaterSaveDoesNotBeatAHigherRecord", 5, 120, "2026-05-01T09:00:00Z", 5, 100,
     "2026-05-01T10:00:00Z", true},
};

class SaveTimeTieTest : public RecordKeepingTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(SaveTimeTieTest, TheRestorePicksTheBetterCopy) {
    const TieCase& c = GetParam();
    RestoreFrom(Text(c.CloudLevel, c.CloudRecord, CLOUD_COINS, c.CloudSaved),
                Text(c.LocalLevel, c.LocalRecord, LOCAL_COINS, c.LocalSaved));
    EXPECT_EQ(save->saveData->Coins, c.CloudWins ? CLOUD_COINS : LOCAL_COINS);
    EXPECT_EQ(save->saveData->CurrentLevel, c.CloudWins ? c.CloudLevel : c.LocalLevel);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTimeTieTest, ::testing::ValuesIn(TIE_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every save carries the moment it was made, on the device and in the upload; the keys the
// record had before are written exactly as they were.
TEST_F(RecordKeepingTest, EverySaveIsStampedWithItsTimeBesideTheFieldsItHad) {
    RestoreFrom("", Text(2, 40, 300, ""));
    RunSeconds(3.0);
    const eng::DateTime now = eng::Clock::UtcNow();
    auto [stored, uploaded] = SaveBoth();
    EXPECT_EQ(stored[SaveData::SAVED_AT_KEY], now.ToIsoString());
    EXPECT_EQ(uploaded, stored);
    eng::Json withoutTime = stored;
    withoutTime.erase(SaveData::SAVED_AT_KEY);
    SaveData unstamped = *save->saveData;
    unstamped.SavedAtUtc.reset();
    EXPECT_EQ(eng::json::Dump(withoutTime), eng::json::Dump(unstamped.ToJson()));

    RunSeconds(5.0);
    save->ForceSave(false);
    Store().AwaitComposed();
    SaveData later;
    ASSERT_TRUE(LocalSave::TryLoad("LocalData", later));
    ASSERT_TRUE(later.SavedAtUtc.has_value());
    EXPECT_GT(*later.SavedAtUtc, now);
}

// A newer build's fields, nested ones whole, survive a read and a write of an older build,
// whichever copy the restore took, and travel to the cloud with the rest.
class UnknownFieldsTest : public RecordKeepingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnknownFieldsTest, FieldsThisBuildDoesNotKnowAreWrittenBackAsTheyWere) {
    const bool fromCloud = GetParam();
    const char* newer =
        R"({"Gems": 40, "Season": {"pass": [1, {"tier": null, "ends": "2027-01-01"}], "x": 2.5},
            "BoostersData": {"Destroy": 2, "Freeze": 7}})";
    const std::string text = Text(4, 300, 90, "", newer);
    if (fromCloud) {
        RestoreFrom(text, "");
    } else {
        RestoreFrom("", text);
    }
    ASSERT_EQ(save->saveData->Coins, 90);
    auto [stored, uploaded] = SaveBoth();
    const eng::Json expected = eng::Json::parse(newer);
    for (const eng::Json* written : {&stored, &uploaded}) {
        EXPECT_EQ((*written)["Gems"], expected["Gems"]);
        EXPECT_EQ((*written)["Season"], expected["Season"]);
        EXPECT_EQ((*written)["BoostersData"], expected["BoostersData"]);
        EXPECT_EQ((*written)["Record"], 300);
    }
    EXPECT_EQ(log.CountContaining("damaged fields"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Copies, UnknownFieldsTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "TheCloudsCopy" : "TheDevicesCopy");
                         });

struct DuplicateCase {
    const char* Name;
    bool InTheCloud;
    const char* Duplicated;  // put first, before the record's own fields
    const char* Field;
};

const DuplicateCase DUPLICATE_CASES[] = {
    {"CoinsOnTheDevice", false, R"("Coins":99999,)", "Coins"},
    {"CoinsInTheCloud", true, R"("Coins":99999,)", "Coins"},
    {"AVolume", false, R"("SoundVolume":0.1,)", "SoundVolume"},
    {"AnUnknownKey", false, R"("Gems":1,"Gems":2,)", "Gems"},
};

class DuplicateKeyTest : public RecordKeepingTest,
                         public ::testing::WithParamInterface<DuplicateCase> {};

// A key written twice cannot say which copy is right: the field starts from its new value, as
// the log says, on the device and in what goes to the cloud; the old text is kept aside.
TEST_P(DuplicateKeyTest, AKeyWrittenTwiceStartsFromItsNewValueAsTheLogSays) {
    const DuplicateCase& c = GetParam();
    const std::string text = Text(3, 500, 120, "").insert(1, c.Duplicated);
    if (c.InTheCloud) {
        RestoreFrom(text, "");  // nothing on the device: the cloud's copy is taken
    } else {
        RestoreFrom("", text);
    }
    const eng::Json fresh = SaveData{}.ToJson();
    auto [stored, uploaded] = SaveBoth();
    for (const eng::Json* written : {&stored, &uploaded}) {
        if (fresh.contains(c.Field)) {
            EXPECT_EQ((*written)[c.Field], fresh[c.Field]);
        } else {
            EXPECT_FALSE(written->contains(c.Field));
        }
        EXPECT_EQ((*written)["Record"], 500);
        EXPECT_EQ((*written)["CurrentLevel"], 3);
    }
    EXPECT_EQ(log.CountContaining(std::string("damaged fields (duplicate ") + c.Field +
                                  "); they start from their new values, the rest is kept"),
              1u);
    const char* prefix = c.InTheCloud ? "LocalData.cloud-corrupt-" : "LocalData.corrupt-";
    auto asides = KeysStartingWith(prefix);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(asides[0].second, text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateKeyTest, ::testing::ValuesIn(DUPLICATE_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// A value outside its range is brought into it on read, with one line naming it; every other
// field is kept as stored.
TEST_F(RecordKeepingTest, ValuesOutOfRangeAreBroughtIntoItWithOneLineEach) {
    struct Case {
        const char* Field;
        const char* Stored;  // JSON text
        const char* ReadAs;  // JSON text
        const char* Line;    // the warning, exactly; null: none
    };
    const std::string maxLevel = std::to_string(SaveData::MAX_LEVEL);
    const std::string levelLine =
        "Stored CurrentLevel was 1000000000, outside the levels there are; read as " + maxLevel;
    const Case cases[] = {
        {"Language", R"("xx")", R"("en")",
         "Stored Language \"xx\" is not one the game offers; read as en"},
        {"Language", R"("")", R"("en")",
         "Stored Language \"\" is not one the game offers; read as en"},
        {"Language", R"("kz")", R"("kz")", nullptr},
        {"SoundVolume", "-1", "0.0", "Stored SoundVolume was -1.0, outside 0 to 1; read as 0.0"},
        {"MusicVolume", "5", "1.0", "Stored MusicVolume was 5.0, outside 0 to 1; read as 1.0"},
        {"MusicVolume", "1", "1.0", nullptr},
        {"CurrentLevel", "1000000000", maxLevel.c_str(), levelLine.c_str()},
        {"CurrentLevel", maxLevel.c_str(), maxLevel.c_str(), nullptr},
        {"Coins", "12.5", "12", "Stored Coins was 12.5, not a whole number; read as 12"},
        {"FailCount", "3.0", "3", nullptr},
    };
    OfferLanguages();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " = " + c.Stored);
        SaveData held;
        held.Record = 777;
        held.CurrentLevel = 4;
        held.Coins = 950;
        held.SoundVolume = 0.25f;
        held.MusicVolume = 0.75f;
        held.Language = "ru";
        held.IsVibro = false;
        eng::Json json = held.ToJson();
        json[c.Field] = eng::Json::parse(c.Stored);
        Store().DeleteAll();
        Store().SetString("LocalData", eng::json::Dump(json));
        log.Clear();

        SaveData read;
        ASSERT_TRUE(LocalSave::TryLoad("LocalData", read));
        eng::Json expected = held.ToJson();
        expected[c.Field] = eng::Json::parse(c.ReadAs);
        EXPECT_EQ(eng::json::Dump(read.ToJson()), eng::json::Dump(expected));
        std::size_t warnings = 0;
        for (const auto& line : log.Lines()) {
            warnings += line.Level == eng::LogLevel::Warning ? 1 : 0;
        }
        if (c.Line != nullptr) {
            EXPECT_EQ(log.Count(c.Line, eng::LogLevel::Warning), 1u);
            EXPECT_EQ(warnings, 1u);
        } else {
            EXPECT_EQ(warnings, 0u);
        }
        EXPECT_EQ(log.CountContaining("damaged fields"), 0u);
    }
}

}  // namespace
}  // namespace persistence_testing
