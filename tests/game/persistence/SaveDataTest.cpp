/*
 * Pins the JSON form of a save record and the rules for reading it, with no save module or store
 * involved. Records are written with ToJson and compared as exact text, read back with FromJson,
 * and read from partial or damaged JSON through a table that states how each result differs from a
 * new record. The last tests cover paying from the wallet and filling in missing booster counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/DateTime.h"
#include "core/Json.h"
#include "core/Log.h"
#include "persistence/SaveData.h"

namespace {

// A refused read fails the calling test with the reader's own error, yet the data is still
// returned and the test goes on. The text itself must be valid JSON.
SaveData Read(const std::string& text) {
    SaveData data;
    std::string error;
    EXPECT_TRUE(SaveData::FromJson(eng::Json::parse(text), data, error)) << error;
    return data;
}

TEST(SaveDataTest, ANewRecordIsWrittenWithEveryFieldInOrder) {
    // Compared as one string, so a new field, a changed default or a different order shows up
    // here. No save time appears, because a record that was never saved has none.
    EXPECT_EQ(
        eng::json::Dump(SaveData{}.ToJson()),
        "{\"Record\":0,\"DailyRecord\":0,\"DailyRecordDate\":\"0001-01-01T00:00:00\","
        "\"DailyRewardDate\":\"0001-01-01T00:00:00\",\"Coins\":200,\"SoundVolume\":0.5,"
        "\"MusicVolume\":0.5,\"Language\":\"en\",\"TutorCompleted\":false,\"MenuTutorCompleted\":"
        "false,"
        "\"ArcadeTutorCompleted\":false,\"BossTutorCompleted\":false,"
        "\"lastInterctDaily\":\"0001-01-01T00:00:00\",\"interactNumDaily\":0,\"BoostersData\":null,"
        "\"FailCount\":0,\"IsRated\":false,\"IsVibro\":true,\"IsUseAttempt\":false,"
        "\"IsUseAttemptArcade\":false,\"CurrentLevel\":0,\"CompletedLevels\":[]}");
}

TEST(SaveDataTest, AFilledRecordReadsBackTheSameAndAsPlainJson) {
    // 180 minutes is the +03:00 expected in the text below. Fixing it keeps the result independent
    // of the machine's time zone.
    eng::DateTime::OverrideLocalOffset(180);
    SaveData data;
    data.Record = 1520;
    data.DailyRecord = 730;
    // 39 seconds plus 0.1234567 must come out as 39.1234567, which checks that all seven decimals
    // survive.
    data.DailyRecordDate =
        eng::DateTime::FromParts(2026, 12, 22, 23, 38, 39, eng::DateTimeKind::Local, 180)
            .AddSeconds(0.1234567);
    data.DailyRewardDate = eng::DateTime::FromParts(2026, 12, 21, 9, 0, 0, eng::DateTimeKind::Utc);
    data.Coins = 12;
    data.SoundVolume = 0.1f;
    data.MusicVolume = 1.0f;
    data.Language = "ru";
    data.TutorCompleted = data.MenuTutorCompleted = data.ArcadeTutorCompleted =
        data.BossTutorCompleted = true;
    data.lastInterctDaily =
        eng::DateTime::FromParts(2026, 1, 2, 3, 4, 5, eng::DateTimeKind::Local, 180);
    data.interactNumDaily = 3;
    data.BoostersData.emplace();
    (*data.BoostersData)["Slime"] = 4;
    (*data.BoostersData)["Destroy"] = 0;
    data.FailCount = 9;
    data.IsRated = true;
    data.IsVibro = false;
    data.IsUseAttempt = data.IsUseAttemptArcade = true;
    data.CurrentLevel = 14;
    data.CompletedLevels = {0, 1, 2, 5};

    const std::string text = eng::json::Dump(data.ToJson());
    EXPECT_EQ(Read(text), data);

    // What another program sees with no knowledge of our types.
    nlohmann::json plain = nlohmann::json::parse(text);
    EXPECT_EQ(plain["DailyRecordDate"], "2026-12-22T23:38:39.1234567+03:00");
    EXPECT_EQ(plain["DailyRewardDate"], "2026-12-21T09:00:00.0000000Z");
    // 0.1f widened to a double is 0.10000000149..., so the writer has to use the short form for
    // the text to read 0.1.
    EXPECT_EQ(plain["SoundVolume"].dump(), "0.1");
    EXPECT_EQ(plain["MusicVolume"].dump(), "1.0");
    // Parsed with eng::Json because nlohmann::json sorts its keys: it would put Destroy before
    // Slime and hide the stored order.
    EXPECT_EQ(eng::Json::parse(text)["BoostersData"].dump(), "{\"Slime\":4,\"Destroy\":0}");
    EXPECT_EQ(plain["CompletedLevels"], nlohmann::json::array({0, 1, 2, 5}));
    EXPECT_TRUE(plain["IsRated"].is_boolean());
    // The override outlives this test, so it is cleared for those that follow.
    eng::DateTime::OverrideLocalOffset(std::nullopt);
}

// Expected lists only the differences from a new record; each field it leaves alone must keep its
// default.
struct LenientCase {
    const char* Name;
    const char* Json;
    std::function<void(SaveData&)> Expected;  // applied to a new record
};

// A number that does not fit keeps the default, while a negative count that fits becomes zero:
// Coins of 1e12 stays at 200, but -5 reads as 0.
const LenientCase LENIENT_CASES[] = {
    {"Empty", "{}", [](SaveData&) {}},
    {"SomeFieldsMissing", "{\"Coins\": 5, \"CurrentLevel\": 3}",
     [](SaveData& d) {
         d.Coins = 5;
         d.CurrentLevel = 3;
     }},
    {"UnknownFieldsAreKeptAsTheyAre", "{\"Record\": 7, \"Gems\": 40, \"Nested\": {\"a\": [1]}}",
     [](SaveData& d) {
         d.Record = 7;
         // Fields the record does not know are held whole, nested ones included, and take part in
         // the comparison.
         d.Unknown.Set(eng::Json::parse("{\"Gems\": 40, \"Nested\": {\"a\": [1]}}"));
     }},
    {"WrongTypesKeepTheDefaults",
     "{\"Coins\": \"many\", \"IsVibro\": 0, \"Language\": 7, \"DailyRecordDate\": \"yesterday\","
     " \"SoundVolume\": \"loud\", \"BoostersData\": [1], \"CompletedLevels\": {\"a\": 1}, "
     "\"Record\": null}",
     [](SaveData&) {}},
    {"NumbersOutOfRangeKeepTheDefaults",
     "{\"Coins\": 1e12, \"MusicVolume\": 1e39, \"FailCount\": -3000000000}", [](SaveData&) {}},
    {"FractionsAreCutForInts", "{\"Coins\": 12.9, \"Record\": 3.5}",
     [](SaveData& d) {
         // The fraction is dropped, not rounded: 12.9 gives 12.
         d.Coins = 12;
         d.Record = 3;
     }},
    {"NegativeCountsReadAsZero",
     "{\"Coins\": -5, \"Record\": -3.5, \"FailCount\": -1, \"BoostersData\": {\"Slime\": -2}}",
     [](SaveData& d) {
         // Record and FailCount also read as 0, but a new record already holds that, so only
         // Coins, 200 by default, has to be set here.
         d.Coins = 0;
         d.BoostersData.emplace();
         (*d.BoostersData)["Slime"] = 0;
     }},
    {"BadEntriesOfListsAndMapsAreSkipped",
     "{\"CompletedLevels\": [1, \"2\", 3, null], \"BoostersData\": {\"Destroy\": 2, \"Upgrade\": "
     "\"x\", \"Slime\": 1}}",
     [](SaveData& d) {
         // The text "2" is not converted to a number; it is skipped like the null, and the rest
         // keep their order.
         d.CompletedLevels = {1, 3};
         d.BoostersData.emplace();
         (*d.BoostersData)["Destroy"] = 2;
         (*d.BoostersData)["Slime"] = 1;
     }},
    {"NullInventoryIsAbsent", "{\"BoostersData\": null}", [](SaveData&) {}},
    {"DatesInEveryRoundTripForm",
     "{\"DailyRecordDate\": \"2026-12-22T10:00:00Z\", \"DailyRewardDate\": "
     "\"2026-12-22T10:00:00.5\","
     " \"lastInterctDaily\": \"0001-01-01T00:00:00\"}",
     [](SaveData& d) {
         // The Z makes this a UTC time. The next date has no zone and keeps the default kind, with
         // its .5 read as half a second.
         d.DailyRecordDate =
             eng::DateTime::FromParts(2026, 12, 22, 10, 0, 0, eng::DateTimeKind::Utc);
         d.DailyRewardDate = eng::DateTime::FromParts(2026, 12, 22, 10, 0, 0).AddSeconds(0.5);
     }},
};

TEST(SaveDataTest, ReadingIsLenientFieldByField) {
    for (const LenientCase& c : LENIENT_CASES) {
        SCOPED_TRACE(c.Name);
        SaveData expected;
        c.Expected(expected);
        EXPECT_EQ(Read(c.Json), expected);
    }
}

TEST(SaveDataTest, OnlyAnObjectIsARecord) {
    for (const char* text : {"[]", "null", "5", "\"LocalData\"", "true"}) {
        SCOPED_TRACE(text);
        SaveData data;
        // A value other than the default 200, so a refused read that reset the record would be
        // noticed.
        data.Coins = 1;
        std::string error;
        EXPECT_FALSE(SaveData::FromJson(eng::Json::parse(text), data, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(data.Coins, 1);
    }
}

TEST(SaveDataTest, TryMinusMoneySubtractsOnlyWhatTheWalletCovers) {
    struct Case {
        int Coins, Price;
        bool Paid;
        int Left;
    };
    // A price equal to the coins is covered and leaves 0; one coin more is refused and takes
    // nothing. A negative price adds coins: INT32_MAX - 5 plus 10 would overflow, so the sum stops
    // at INT32_MAX.
    for (const Case& c : {Case{200, 200, true, 0}, Case{200, 201, false, 200},
                          Case{50, 20, true, 30}, Case{INT32_MAX - 5, -10, true, INT32_MAX}}) {
        SaveData data;
        data.Coins = c.Coins;
        EXPECT_EQ(data.TryMinusMoney(c.Price), c.Paid);
        EXPECT_EQ(data.Coins, c.Left);
    }
}

TEST(SaveDataTest, SetBoostersDataNeverOverwritesACount) {
    OrderedIntMap defaults;
    defaults["Destroy"] = 3;
    defaults["Upgrade"] = 3;
    SaveData data;
    // With no inventory yet, the whole map is taken over.
    data.SetBoostersData(defaults);
    EXPECT_EQ(data.BoostersData, defaults);

    (*data.BoostersData)["Destroy"] = 0;
    OrderedIntMap more;
    more["Reroll"] = 3;
    more["Destroy"] = 3;
    // Created after the first call, so the counts below cover only the second.
    eng::LogCapture log;
    // Destroy was used up and its 0 is a real count, so the offered 3 must not refill it. Reroll
    // is missing and is added with 3; Upgrade is not offered and stays.
    data.SetBoostersData(more);
    OrderedIntMap expected;
    expected["Destroy"] = 0;
    expected["Upgrade"] = 3;
    expected["Reroll"] = 3;
    EXPECT_EQ(data.BoostersData, expected);
    // Each offered name is logged once, whether it was added, like Reroll, or already there, like
    // Destroy.
    EXPECT_EQ(log.Count("Reroll"), 1u);
    EXPECT_EQ(log.Count("Destroy"), 1u);
}

}  // namespace
