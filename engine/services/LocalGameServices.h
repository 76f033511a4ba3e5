#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "services/IGameServices.h"

namespace eng {

class SerialWorker;

struct LocalGameServicesDef {
    // Folder of the boards file "leaderboards.json"; empty: <data-dir>/cloud.
    std::string Directory;
    // Boards listed even before anything was reported on them, in this order.
    std::vector<std::string> BoardIds;
    // Display name of the local player; empty: $USER, else "Player".
    std::string PlayerName;
    // Whether the player counts as signed in from the start, as on a device already signed in.
    bool SignedInAtStart = true;
    // Frames until an answer is delivered.
    int DelayFrames = 3;
};

// The embedded provider: the local user is the only player. Each board keeps this player's best
// score of all time and of the current local calendar day (by eng::Clock at the report) in the
// local cloud folder, written atomically off the frame. An unreadable boards file is moved aside
// and the boards start empty.
class LocalGameServices : public IGameServices {
  public:
    explicit LocalGameServices(LocalGameServicesDef def = {});
    ~LocalGameServices() override;

    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return _signedIn; }
    std::optional<LocalPlayer> GetLocalPlayer() const override;
    void SignIn() override;
    void ReportScore(std::string_view boardId, long long score, ReportCallback done) override;
    void LoadLeaderboards(BoardsCallback done) override;
    void LoadScores(const Leaderboard& board, ScoresCallback done) override;

    const std::string& FilePath() const { return _filePath; }

  private:
    struct Entry {
        long long Value = 0;
        DateTime Date;
    };
    struct Board {
        std::string Id;
        std::optional<Entry> AllTime;
        std::optional<Entry> Today;  // the best of the day of its Date
    };

    void Load();
    std::string ToJsonText() const;
    Board& BoardFor(std::string_view id);
    const Board* FindBoard(std::string_view id) const;
    LeaderboardScore MakeScore(const Entry& entry) const;

    LocalGameServicesDef _def;
    std::string _directory;
    std::string _filePath;
    LocalPlayer _player;
    bool _signedIn = false;
    std::vector<Board> _boards;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::unique_ptr<SerialWorker> _worker;
};

}  // namespace eng
