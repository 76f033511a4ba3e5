/*
 * Checks the building blocks of the online boards one by one, without a network: the text
 * encoding, the player's key and name on disk, and the queue of unsent games. Where the board
 * server is built too, the client's signed messages and name rules are compared with the service's
 * own code. The file tests work in a temporary folder and read back what an earlier object wrote,
 * or what the test itself damaged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "online/BoardWire.h"
#include "online/NameRules.h"
#include "online/PlayerIdentity.h"
#include "online/SubmissionQueue.h"
#include "support/TempDir.h"
#if MG_HAVE_BOARD_SERVER
#include "NameRules.h"
#include "SubmissionSignature.h"
#endif

namespace {

TEST(OnlinePartsTest, Base64RoundTripsEveryLength) {
    std::string bytes;
    // The string grows by one byte a pass, from empty to 69 bytes, so each padding case comes up
    // many times. The byte values step by 37 and wrap at 256 (6 gives 222, 7 gives 3), which
    // brings in zero and values above 127.
    for (int length = 0; length < 70; ++length) {
        const std::string text = BoardWire::Base64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(BoardWire::FromBase64(text), bytes) << length;
        bytes += static_cast<char>(length * 37 % 256);
    }
    // Three characters are not a whole group of four, and the next text has a character outside
    // the alphabet. Both must give no result, which differs from the empty string that a text of
    // length zero decodes to.
    EXPECT_FALSE(BoardWire::FromBase64("abc"));
    EXPECT_FALSE(BoardWire::FromBase64("ab!="));
}

#if MG_HAVE_BOARD_SERVER
// The client's texts and rules are the service's own: a drift would refuse every game.
TEST(OnlinePartsTest, SignedTextsAndNameRulesMatchTheService) {
    std::optional<PlayerKey> key = PlayerKey::Generate();
    ASSERT_TRUE(key);
    const std::string sha = BoardWire::Sha256Hex("replay bytes");
    const std::string message =
        BoardWire::SubmitMessage(key->PlayerId(), "endless", 1234, sha, "n0nce", 1800000000);
    // The signature covers this exact text, and the service builds its own copy from the submitted
    // fields, so one differing character would make a valid signature fail.
    EXPECT_EQ(message, BoardServer::SubmissionSignature::SubmitMessage(
                           key->PlayerId(), "endless", 1234, sha, "n0nce", 1800000000));
    EXPECT_EQ(BoardWire::RegisterMessage("Ann", key->PublicHex()),
              BoardServer::SubmissionSignature::RegisterMessage("Ann", key->PublicHex()));

    auto publicKey = BoardServer::SubmissionSignature::FromHex(key->PublicHex());
    auto signature = BoardServer::SubmissionSignature::FromHex(key->SignHex(message));
    ASSERT_TRUE(publicKey && signature);
    EXPECT_TRUE(BoardServer::SubmissionSignature::Verify(*publicKey, message, *signature));
    // A single added character must break the signature, which shows that the check above depends
    // on the message.
    EXPECT_FALSE(BoardServer::SubmissionSignature::Verify(*publicKey, message + "x", *signature));
    EXPECT_EQ(key->PlayerId(), BoardServer::SubmissionSignature::PlayerId(*publicKey));

    // Names around the length limits (2, 3, 16 and 17 characters), spaces at either end or
    // doubled, punctuation, letters beyond ASCII, a tab and a slash. The two sides must agree on
    // whether a name passes; their reasons are not compared.
    for (const char* name : {"ab", "abc", "Ann Lee", " Ann", "Ann ", "A  nn", "Ann_-.9",
                             "sixteen chars ok", "seventeen chars!!", "Анна", "a\tb", "x/y"}) {
        EXPECT_EQ(BoardNameRules::Check(name) == BoardNameRules::Fault::None,
                  BoardServer::NameRules::Problem(name).empty())
            << name;
    }
}
#endif

TEST(OnlinePartsTest, KeyIsMadeOnceReadableOnlyByTheUserAndKeptAcrossRuns) {
    eng::testing::TempDir dir;
    std::string playerId;
    {
        PlayerIdentity identity(dir.Path() + "/boards", "http://a");
        identity.Load();
        // Loading doesn't create a key; the first call to Key does, and it also has to create the
        // folder, which doesn't exist yet.
        EXPECT_FALSE(identity.HasKey());
        std::string error;
        const PlayerKey* key = identity.Key(error);
        ASSERT_NE(key, nullptr) << error;
        playerId = key->PlayerId();
        EXPECT_TRUE(identity.SaveName("Ann"));
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir.Path() + "/boards/player.key").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    PlayerIdentity again(dir.Path() + "/boards", "http://a");
    again.Load();
    EXPECT_TRUE(again.IsRegistered());
    EXPECT_EQ(again.PlayerId(), playerId);
    EXPECT_EQ(again.Name(), "Ann");
    // A name registered at one service means nothing at another; the key stays.
    PlayerIdentity elsewhere(dir.Path() + "/boards", "http://b");
    elsewhere.Load();
    EXPECT_FALSE(elsewhere.IsRegistered());
    EXPECT_EQ(elsewhere.PlayerId(), playerId);
}

TEST(OnlinePartsTest, DamagedFilesAreMovedAsideNotTrusted) {
    eng::testing::TempDir dir;
    const std::string folder = dir.Path() + "/boards";
    std::filesystem::create_directories(folder);
    // Each file is damaged in its own way: a key that is too short, a name that is a number, and a
    // queue entry whose digest is a number. The streams are temporaries, so each file is written
    // and closed before anything loads it.
    std::ofstream(folder + "/player.key") << "short";
    std::ofstream(folder + "/player.json") << "{\"name\": 3}";
    std::ofstream(folder + "/queue.json") << "{\"version\": 1, \"entries\": [{\"sha256\": 1}]}";
    PlayerIdentity identity(folder, "http://a");
    identity.Load();
    EXPECT_FALSE(identity.HasKey());
    EXPECT_FALSE(identity.IsRegistered());
    {
        SubmissionQueue queue(folder);
        queue.Load();
        EXPECT_TRUE(queue.Entries().empty());
    }
    int aside = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        // The comparison adds 1 for a renamed file and 0 for any other; all three must have been
        // kept under a new name.
        aside += file.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_EQ(aside, 3);
}

TEST(OnlinePartsTest, QueueRefusesAnEntryWhoseReplayIsNotItsDigest) {
    QueuedSubmission entry;
    entry.Replay = "the game";
    entry.Sha256 = BoardWire::Sha256Hex(entry.Replay);
    entry.Board = "endless";
    entry.Score = 5;
    std::string text = SubmissionQueue::ToText({entry});
    // The untouched text must read back first, so that the later refusal can be put down to the
    // edit.
    auto read = SubmissionQueue::FromText(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].Replay, "the game");
    EXPECT_EQ((*read)[0].Score, 5);

    const std::string edited = BoardWire::Base64("the gamf");
    // Both texts are eight bytes long and encode to the same length, so the file stays well formed
    // and just the digest no longer fits. If the encoded replay were not found, replace would
    // throw and the test would fail.
    text.replace(text.find(BoardWire::Base64("the game")), edited.size(), edited);
    EXPECT_FALSE(SubmissionQueue::FromText(text));
}

}  // namespace
