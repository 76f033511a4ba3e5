/*
 * Covers records that still parse as a JSON object but carry one bad or repeated field. The tests
 * put such a text under "LocalData", read it through TryLoad or a full restore, and look for the
 * marks a damaged field leaves: the value in memory, the log line naming the field and a copy of
 * the old text under a "LocalData.corrupt-" key. The last test is the control, where a clean
 * record must leave neither line nor copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "PersistenceFixture.h"

namespace persistence_testing {
namespace {

// A readable record with one damaged field keeps every other field; the damaged one takes its
// new-record value, the error names it, and the old bytes stay in the store.
class DamagedRecordTest : public PersistenceFixture {};

TEST_F(DamagedRecordTest, OneDamagedFieldKeepsTheRestAndTheOldBytes) {
    struct Case {
        const char* Field;
        const char* Replacement;  // JSON text put in place of the field's value
        const char* Reported;
    };
    // The replacements mix wrong types with numbers out of range. 9223372036854775808 is one more
    // than a signed 64-bit integer can hold, and 1e308 fits a double but neither an int nor a
    // float.
    const Case cases[] = {
        {"Coins", "\"lots\"", "Coins"},
        {"Coins", "1e308", "Coins"},
        {"Coins", "9223372036854775808", "Coins"},
        {"Coins", "{\"a\":[{\"b\":null}],\"c\":[[[]]]}", "Coins"},
        {"SoundVolume", "1e308", "SoundVolume"},
        {"DailyRecordDate", "\"yesterday\"", "DailyRecordDate"},
        {"IsVibro", "\"no\"", "IsVibro"},
        {"BoostersData", "[1,2]", "BoostersData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " = " + c.Replacement);
        // The values set here differ from those of a new record, for example Coins 950 against
        // 200, so a field reset by mistake shows up in the comparison.
        SaveData held;
        held.Record = 777;
        held.CurrentLevel = 4;
        held.Coins = 950;
        held.SoundVolume = 0.25f;
        held.IsVibro = false;
        held.Language = "ru";
        eng::Json json = held.ToJson();
        json[c.Field] = eng::Json::parse(c.Replacement);
        const std::string text = eng::json::Dump(json);
        // Copies put aside by the previous case would otherwise be counted in this one.
        Store().DeleteAll();
        Store().SetString("LocalData", text);
        log.Clear();

        SaveData read;
        ASSERT_TRUE(LocalSave::TryLoad("LocalData", read));
        SaveData expected = held;
        // The expectation is built in JSON: the held record with only the damaged field swapped
        // for its new-record value, so damaged Coins become 200 while Record stays 777.
        eng::Json fresh = SaveData{}.ToJson();
        eng::Json kept = expected.ToJson();
        kept[c.Field] = fresh[c.Field];
        std::string error;
        ASSERT_TRUE(SaveData::FromJson(kept, expected, error));
        EXPECT_EQ(read, expected);
        EXPECT_EQ(log.CountContaining(std::string("damaged fields (") + c.Reported + ")"), 1u);
        auto asides = KeysStartingWith("LocalData.corrupt-");
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_EQ(asides[0].second, text);
    }
}

TEST_F(DamagedRecordTest, ADuplicateFieldIsReportedAndTheRecordRestoresWithTheRest) {
    // Position 1 is just behind the opening brace, so the text holds Coins twice, 99999 first and
    // 120 later.
    const std::string text = RecordText(3, 500, 120).insert(1, "\"Coins\":99999,");
    Store().SetString("LocalData", text);
    BootAndRestore();
    ASSERT_EQ(restored, 1);
    EXPECT_EQ(save->saveData->Record, 500);
    EXPECT_EQ(save->saveData->CurrentLevel, 3);
    EXPECT_EQ(log.CountContaining("damaged fields (duplicate Coins)"), 1u);
    EXPECT_EQ(KeysStartingWith("LocalData.corrupt-").size(), 1u);
    EXPECT_EQ(log.Count("Local Data Load"), 1u);
}

TEST_F(DamagedRecordTest, ACleanRecordIsNotReportedOrKept) {
    Store().SetString("LocalData", RecordText(2, 10, 300));
    BootAndRestore();
    ASSERT_EQ(restored, 1);
    EXPECT_EQ(save->saveData->Coins, 300);
    EXPECT_EQ(log.CountContaining("damaged fields"), 0u);
    EXPECT_TRUE(KeysStartingWith("LocalData.corrupt-").empty());
}

}  // namespace
}  // namespace persistence_testing
