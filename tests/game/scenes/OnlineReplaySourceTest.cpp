// The online boards find the game that just ended in the replays the game's own store keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "OnlineBoards.h"
#include "replay/ReplayStore.h"
#include "shell/rating/RatingScreen.h"
#include "support/TempDir.h"

namespace {

// A game as the store files it: started at `started`, of `score`.
std::string AddGame(const std::string& dataDir, std::int64_t started, std::int64_t score,
                    std::uint8_t mode = 0) {
    ReplayData data;
    data.Mode = mode;
    data.StartedUtcTicks = started;
    data.Result.Score = score;
    // The stored bytes spell out the start time, so games with different starts get different
    // contents and a lookup that read the wrong file shows up when the bytes are compared.
    const std::string bytes = "game started at " + std::to_string(started);
    std::optional<std::string> name = ReplayStore::Add(
        dataDir, data,
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(name.has_value());
    return name.value_or("");
}

TEST(OnlineReplaySourceTest, FindsTheNewestEndlessGameOfTheScoreOnlyOnce) {
    eng::testing::TempDir dir;
    const std::string folder = ReplayStore::Directory(dir.Path());
    AddGame(dir.Path(), 1000, 500);
    // Same score as the games added before and after it and a later start than both, but mode 1: a
    // search by score and start alone would return this game instead of the one at 2000.
    AddGame(dir.Path(), 3000, 500, 1);
    const std::string newer = AddGame(dir.Path(), 2000, 500);
    AddGame(dir.Path(), 4000, 700);

    struct Case {
        const char* What;
        long long Score;
        std::set<std::string> Handed;
        std::string File;  // empty: none found
    };
    // In the second row the game started at 1000 also has 500 points and was not handed out, yet
    // nothing is expected: once the newest match is in Handed, falling back to an older game would
    // pair the score with the wrong replay.
    const std::vector<Case> cases = {
        {"the newest endless game of the score, past a newer arcade one", 500, {}, newer},
        {"the newest handed out already: the game that ended is not written yet", 500, {newer}, ""},
        {"a score no game has", 600, {}, ""},
        {"another score", 700, {}, "4000-endless.mgreplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        OnlineBoards::StoredReplay found =
            OnlineBoards::FindStoredReplay(folder, c.Score, c.Handed);
        EXPECT_EQ(found.File, c.File);
        EXPECT_EQ(found.Bytes.has_value(), !c.File.empty());
        if (found.Bytes) {
            std::ifstream in(folder + "/" + c.File, std::ios::binary);
            EXPECT_EQ(*found.Bytes, std::string(std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>()));
        }
    }
}

TEST(OnlineReplaySourceTest, AnIndexThatNamesNoFileOfItsOwnGivesNothing) {
    eng::testing::TempDir dir;
    const std::string folder = ReplayStore::Directory(dir.Path());
    std::filesystem::create_directories(folder);
    std::ofstream(dir.Path() + "/secret.mgreplay") << "not a replay of the folder";
    const std::vector<std::string> indexes = {
        "not json",
        R"({"version": 1, "replays": [{"file": "../secret.mgreplay", "mode": "Endless",
            "score": 5, "level": 0, "frames": 1, "started": 1}]})",
        R"({"version": 1, "replays": [{"file": "gone.mgreplay", "mode": "Endless",
            "score": 5, "level": 0, "frames": 1, "started": 1}]})",
    };
    for (const std::string& index : indexes) {
        SCOPED_TRACE(index);
        // Opening the stream truncates the previous index, and the temporary closes at the end of
        // the statement, so the lookup reads this text alone. Both well-formed indexes list an
        // endless game of score 5, the score asked for, which leaves the file name as the reason
        // to find nothing.
        std::ofstream(folder + "/index.json") << index;
        EXPECT_FALSE(OnlineBoards::FindStoredReplay(folder, 5, {}).Bytes.has_value());
    }
}

// A fetched replay is saved under a name made of plain characters only, whatever the service
// called it.
TEST(OnlineReplaySourceTest, AFetchedReplayIsSavedUnderAPlainName) {
    // The rows show the rule: the leading /replays/ goes, other slashes become hyphens, and each
    // dot, blank or backslash becomes an underscore, so "../../etc" turns into "__-__-etc" and no
    // longer leads out of a folder. An empty path still gets a name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/replays/endless/alltime/3ae075a1", "endless-alltime-3ae075a1.mgreplay"},
        {"/replays/endless/daily-2027-01-04/3ae0", "endless-daily-2027-01-04-3ae0.mgreplay"},
        {"/replays/../../etc/passwd", "__-__-etc-passwd.mgreplay"},
        {"/replays/a b\\c.d", "a_b_c_d.mgreplay"},
        {"", "replay.mgreplay"},
    };
    for (const auto& [replay, name] : cases) {
        EXPECT_EQ(RatingScreen::DownloadedName(replay), name) << replay;
    }
}

}  // namespace
