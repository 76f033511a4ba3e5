// The stored sign-in: sealed at rest with the device key, restored on the next launch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/flows/TimeManager.h"
#include "account/flows/UserProfile.h"
#include "account/net/ProfileCipher.h"
#include "account/net/StoredProfile.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace VelmoraID {
namespace {

// Checks how a sign-in outlives the process: Authorize seals it into the settings store under one
// key, and TryRestoreAuthorization reads it back, signs the player in and writes it anew. The
// fixture gives the store and the device key file a fresh temporary directory, and Relaunch drops
// what is in memory so that the disk alone feeds the next restore. Tests steer the outcome by
// changing the stored value or the key file before restoring. A last test covers the timestamp
// conversion of TimeManager.
const char* const KEY = "UserProfile";

class UserProfileTest : public eng::testing::EngineFixture {
  public:
    // The store is a process-wide instance, so it is opened on this test's own directory. The same
    // path goes to Paths, and the tests look for the device key file there too.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Paths::SetDataDir(dir.Path());
        Store().Open(dir.Path());
    }
    // The store and the profile are static state that would otherwise reach the next test.
    void TearDown() override {
        Store().Close();
        UserProfile::Reset();
        EngineFixture::TearDown();
    }

    static eng::SettingsStore& Store() { return eng::SettingsStore::Instance(); }

    // A new launch: nothing in memory, the store read back from its file.
    void Relaunch() {
        // The profile is forgotten, but the record is flushed before the store closes, so the
        // reopened store finds it in the file.
        UserProfile::Reset();
        Store().FlushAndWait();
        Store().Close();
        Store().Open(dir.Path());
    }

    std::string PrefsFile() const {
        std::ifstream in(dir.Path() + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    eng::testing::TempDir dir;
};

TEST_F(UserProfileTest, TheSignInIsSealedAtRestWithAPrivateDeviceKey) {
    UserProfile::Authorize("mail-hash-1", "Nick", "token-secret-42");
    // The file is read directly below, so the pending write must have landed first.
    Store().FlushAndWait();
    const std::string stored = Store().GetString(KEY);
    EXPECT_TRUE(ProfileCipher::IsSealed(stored));
    for (const std::string& text : {stored, PrefsFile()}) {
        EXPECT_EQ(text.find("token-secret-42"), std::string::npos);
        EXPECT_EQ(text.find("Nick"), std::string::npos);
    }
    struct stat info {};
    ASSERT_EQ(stat((dir.Path() + "/account_profile.key").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(UserProfileTest, ARelaunchRestoresTheSignInAndRewritesIt) {
    int raised = 0;
    UserProfile::Authorize("mail-hash-1", "Nick", "token-1");
    const std::string first = Store().GetString(KEY);
    Relaunch();
    // Subscribed after the first Authorize, so the single event counted below comes from the
    // restore.
    UserProfile::OnAuthorizationSuccess.Subscribe([&] { ++raised; });
    eng::Clock::Advance(60.0);

    ASSERT_TRUE(UserProfile::TryRestoreAuthorization());
    EXPECT_TRUE(UserProfile::IsAuthorized());
    EXPECT_EQ(UserProfile::MailHash(), "mail-hash-1");
    EXPECT_EQ(UserProfile::Nickname(), "Nick");
    EXPECT_EQ(UserProfile::Token(), "token-1");
    EXPECT_EQ(raised, 1);

    // Written again with a later sign-in moment, under the same device key.
    std::string error;
    ProfileCipher::Key none{};
    EXPECT_FALSE(StoredProfile::Read(first, none, error).has_value());
    const std::string second = Store().GetString(KEY);
    EXPECT_NE(second, first);
    // The second launch reads the record that the first restore wrote, which shows the rewrite can
    // be opened too.
    Relaunch();
    ASSERT_TRUE(UserProfile::TryRestoreAuthorization());
    EXPECT_EQ(UserProfile::Token(), "token-1");
}

TEST_F(UserProfileTest, APlainValueOfAnEarlierVersionIsReadAndThenSealed) {
    Store().SetString(
        KEY,
        R"({"MailHash":"old-hash","Nickname":"Old","Token":"old-token","LastAuthorization":1})");
    ASSERT_TRUE(UserProfile::TryRestoreAuthorization());
    EXPECT_EQ(UserProfile::Token(), "old-token");
    EXPECT_EQ(UserProfile::Nickname(), "Old");
    EXPECT_TRUE(ProfileCipher::IsSealed(Store().GetString(KEY)));
}

TEST_F(UserProfileTest, AStoredRecordWithMissingFieldsRestoresEmptyValues) {
    // An absent field becomes an empty string, whereas a Token of the wrong type, as in the next
    // test, makes the record unreadable.
    Store().SetString(KEY, R"({"Token":"t"})");
    ASSERT_TRUE(UserProfile::TryRestoreAuthorization());
    EXPECT_EQ(UserProfile::MailHash(), "");
    EXPECT_EQ(UserProfile::Nickname(), "");
    EXPECT_EQ(UserProfile::Token(), "t");
}

TEST_F(UserProfileTest, AnUnreadableValueIsLoggedAndRemovedAndThePlayerStaysSignedOut) {
    // A properly sealed record, but under a key that is not this device's.
    ProfileCipher::Key otherKey{};
    otherKey.fill(7);
    const std::string underOtherKey =
        *StoredProfile::Write({"h", "n", "secret-token", 0}, otherKey);
    const std::string cases[] = {
        "not json", R"({"Token":17})", "[]", "vid1:!!!!", "vid1:AAAA", underOtherKey,
    };
    for (const auto& value : cases) {
        SCOPED_TRACE(value);
        Store().SetString(KEY, value);
        // A new capture for each case keeps the count of one from adding up over the loop.
        eng::LogCapture log;
        EXPECT_FALSE(UserProfile::TryRestoreAuthorization());
        EXPECT_FALSE(UserProfile::IsAuthorized());
        EXPECT_FALSE(Store().HasKey(KEY));
        EXPECT_EQ(log.CountContaining("stored account sign-in is unreadable"), 1u);
        EXPECT_EQ(log.CountContaining("secret-token"), 0u);
    }
}

TEST_F(UserProfileTest, SigningOutDeletesTheStoredSignInButNotWhileSignedOut) {
    // With nobody signed in, LogOut must leave the store untouched, whatever the value is.
    Store().SetString(KEY, "left by someone");
    UserProfile::LogOut();
    EXPECT_EQ(Store().GetString(KEY), "left by someone");

    UserProfile::Authorize("h", "n", "t");
    UserProfile::LogOut();
    EXPECT_FALSE(UserProfile::IsAuthorized());
    EXPECT_EQ(UserProfile::Token(), "");
    EXPECT_FALSE(Store().HasKey(KEY));
    Relaunch();
    EXPECT_FALSE(UserProfile::TryRestoreAuthorization());
}

TEST_F(UserProfileTest, ADamagedKeyFileIsReplacedAndWhatItSealedIsDropped) {
    UserProfile::Authorize("h", "n", "t");
    // Signing in created the key file; the relaunch clears the profile's memory before that file
    // is cut to 5 bytes.
    Relaunch();
    {
        std::ofstream damaged(dir.Path() + "/account_profile.key", std::ios::trunc);
        damaged << "short";
    }
    eng::LogCapture log;
    // A new 32-byte key takes the damaged one's place, and it cannot open the old record, so the
    // restore fails.
    EXPECT_FALSE(UserProfile::TryRestoreAuthorization());
    EXPECT_EQ(log.CountContaining("device key is damaged"), 1u);
    struct stat info {};
    ASSERT_EQ(stat((dir.Path() + "/account_profile.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 32);
}

TEST(TimeManagerTest, TimestampsCountSecondsFromTheUnixEpochInUtc) {
    const auto epoch = eng::DateTime::FromParts(1970, 1, 1, 0, 0, 0, eng::DateTimeKind::Utc);
    EXPECT_EQ(TimeManager::TimestampToDateTime(0), epoch);
    // Half seconds survive the conversion: 15 * TICKS_PER_SECOND / 10 is 1.5 s in whole-number
    // arithmetic.
    EXPECT_EQ(TimeManager::TimestampToDateTime(1.5).Ticks() - epoch.Ticks(),
              15 * eng::DateTime::TICKS_PER_SECOND / 10);
    // 1798135200 is 20811 days of 86400 s plus 64800 s, which is 18:00.
    EXPECT_EQ(TimeManager::TimestampToDateTime(1798135200).ToIsoString(),
              "2026-12-24T18:00:00.0000000Z");
}

}  // namespace
}  // namespace VelmoraID
