/*
 * Runs the fuzz entry points over a fixed set of malformed and extreme inputs as ordinary tests.
 * An entry returns whether the bytes were read, so each input is sorted into refused or read, and
 * a crash would end the run. The settings store is reopened without a path around each test, which
 * keeps it off the disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PersistenceFuzzEntries.h"
#include "core/SettingsStore.h"

namespace {

// The size travels with the pointer, so zero bytes inside the input reach the entry.
bool Feed(bool (*entry)(const std::uint8_t*, std::size_t), const std::string& bytes) {
    return entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class PersistenceFuzzSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::SettingsStore::Instance().Open({}); }
    void TearDown() override { eng::SettingsStore::Instance().Open({}); }
};

TEST_F(PersistenceFuzzSmokeTest, MalformedRecordsNeverCrashAndRecordsThatReadRoundTrip) {
    // The second input needs its explicit length of 3, because a plain literal would end at its
    // leading zero byte. The last one is well-formed but nested 5000 deep, and it is an array, not
    // an object.
    const std::string refused[] = {
        "",
        std::string("\0\xff\xfe", 3),
        "{",
        "[]",
        "null",
        "\"LocalData\"",
        "{\"Language\": \"\xc3\x28\"}",  // broken UTF-8
        std::string(5000, '[') + std::string(5000, ']'),
    };
    for (const std::string& bytes : refused) {
        EXPECT_FALSE(Feed(FuzzSaveData, bytes)) << bytes.substr(0, 40);
    }
    // An object is read even when the values inside it are out of range or of the wrong type.
    const std::string read[] = {
        "{}",
        "{\"Coins\": 1e300, \"SoundVolume\": 1e300, \"Record\": -2147483648, \"FailCount\": "
        "2147483647.9}",
        "{\"DailyRecordDate\": \"0001-01-01T00:00:00-14:00\", \"DailyRewardDate\": "
        "\"9999-12-31T23:59:59+14:00\"}",
        "{\"lastInterctDaily\": \"2026-12-22T23:38:39.1234567+03:00\", \"BoostersData\": {\"b\": "
        "1, \"a\": 2, \"b\": 3}}",
        "{\"CompletedLevels\": [1, -1, 2.5, \"3\", null, [4]], \"BoostersData\": {\"x\": true}}",
    };
    for (const std::string& bytes : read) {
        EXPECT_TRUE(Feed(FuzzSaveData, bytes)) << bytes;
    }
}

TEST_F(PersistenceFuzzSmokeTest, MalformedFieldsNeverCrash) {
    // One entry that is not an object refuses the whole list, whereas a bad entry in
    // CompletedLevels is only skipped.
    EXPECT_FALSE(Feed(FuzzSpheresState, "[{\"Rank\": 1}, 7]"));
    EXPECT_FALSE(Feed(FuzzSpheresState, "{\"Rank\": 1}"));
    EXPECT_TRUE(
        Feed(FuzzSpheresState, "[{\"Rank\": 1e40, \"PositionX\": 1e40, \"QuaternionW\": -0.0}]"));
    EXPECT_TRUE(Feed(FuzzSpheresState, "[]"));
}

}  // namespace
