/*
 * Keeps leaderboards for one local player: each board holds at most an all-time best and a best of
 * the day, in memory and in one JSON file. The constructor creates the configured boards and loads
 * the file over them; after that queries are answered from memory and the file is only written. A
 * report that improves an entry hands the text of all boards to the worker, and its answer waits
 * for that write. Reports and queries need a signed-in player, and answers go out through
 * DeliverLater, tied to _alive.
 */
#include "services/LocalGameServices.h"

#include <algorithm>
#include <cstdlib>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "services/internal/FrameDelivery.h"
#include "services/internal/SerialWorker.h"

namespace eng {
namespace {

constexpr const char* FILE_NAME = "leaderboards.json";
constexpr const char* NOT_SIGNED_IN = "No player is signed in";

std::string LocalUserName() {
    const char* user = std::getenv("USER");
    // The null test comes first because building a std::string from a null pointer is undefined;
    // an unset or empty USER gives "Player".
    return user != nullptr && *user != '\0' ? std::string(user) : std::string("Player");
}

}  // namespace

LocalGameServices::LocalGameServices(LocalGameServicesDef def)
    : _def(std::move(def)), _worker(std::make_unique<SerialWorker>()) {
    _directory = _def.Directory.empty() ? Paths::DataDir() + "/cloud" : _def.Directory;
    _filePath = _directory + "/" + FILE_NAME;
    std::string name = _def.PlayerName.empty() ? LocalUserName() : _def.PlayerName;
    // The id follows the name: "Ann" becomes "local:Ann". The file stores no player, so loaded
    // entries appear under the current name.
    _player = LocalPlayer{"local:" + name, name};
    _signedIn = _def.SignedInAtStart;
    // Created before Load so configured boards are listed even without a file, and ahead of boards
    // known only from it.
    for (const std::string& id : _def.BoardIds) {
        BoardFor(id);
    }
    Load();
}

// The worker finishes pending writes before the boards go away.
LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::Load() {
    AtomicFile::ReadResult file = AtomicFile::ReadLimited(_filePath);
    if (file.Status == AtomicFile::ReadStatus::Missing) {
        return;  // nothing reported yet
    }
    if (file.Status != AtomicFile::ReadStatus::Read) {
        // A FIFO, a device, a link to one or to nothing, a file far too big: kept aside unread,
        // as an unreadable one is, so the next report does not write through or over it.
        std::optional<std::string> aside = AtomicFile::MoveAside(_filePath);
        Log::Error("Leaderboards file " + _filePath + " cannot be read (" + file.Reason +
                   "); kept as " + aside.value_or("(could not move)") +
                   " and starting with empty boards");
        return;
    }
    std::optional<Json> root = json::Parse(file.Text);
    bool malformed =
        !root || !root->is_object() || !root->contains("boards") || !(*root)["boards"].is_object();
    // An absent or null field is simply no entry. Anything else must be an object with a readable
    // value and date, or the shared flag rejects the whole file.
    auto readEntry = [&malformed](const Json& board, const char* field) -> std::optional<Entry> {
        auto it = board.find(field);
        if (it == board.end() || it->is_null()) {
            return std::nullopt;
        }
        Entry entry;
        if (!it->is_object() || !json::Read(*it, "value", entry.Value) ||
            !json::Read(*it, "date", entry.Date)) {
            malformed = true;
            return std::nullopt;
        }
        return entry;
    };
    // Collected apart from _boards, so a file that turns out malformed halfway leaves no partly
    // loaded boards.
    std::vector<Board> read;
    if (!malformed) {
        for (const auto& [id, value] : (*root)["boards"].items()) {
            if (!value.is_object()) {
                malformed = true;
                break;
            }
            read.push_back(Board{id, readEntry(value, "allTime"), readEntry(value, "today")});
        }
    }
    if (malformed) {
        // Keep the bytes: a later report would otherwise write over what could not be read.
        std::optional<std::string> aside = AtomicFile::MoveAside(_filePath);
        Log::Error("Leaderboards file " + _filePath + " is unreadable; kept as " +
                   aside.value_or("(could not move)") + " and starting with empty boards");
        return;
    }
    // A stored id that is also configured fills the existing board; others are appended. An old
    // "today" entry is taken as it is, since its date is checked on use.
    for (Board& board : read) {
        Board& target = BoardFor(board.Id);
        target.AllTime = board.AllTime;
        target.Today = board.Today;
    }
}

std::string LocalGameServices::ToJsonText() const {
    // A missing entry is written as null, which Load reads back as no entry.
    auto entryJson = [](const std::optional<Entry>& entry) {
        return entry ? Json{{"value", entry->Value}, {"date", entry->Date.ToIsoString()}}
                     : Json(nullptr);
    };
    Json boards = Json::object();
    for (const Board& board : _boards) {
        boards[board.Id] =
            Json{{"allTime", entryJson(board.AllTime)}, {"today", entryJson(board.Today)}};
    }
    return json::Dump(Json{{"boards", boards}});
}

// Creates the board on first use, so a score reported to an unknown id adds a board that is then
// stored and listed. Queries use FindBoard, which adds nothing.
LocalGameServices::Board& LocalGameServices::BoardFor(std::string_view id) {
    for (Board& board : _boards) {
        if (board.Id == id) {
            return board;
        }
    }
    _boards.push_back(Board{std::string(id), {}, {}});
    return _boards.back();
}

const LocalGameServices::Board* LocalGameServices::FindBoard(std::string_view id) const {
    for (const Board& board : _boards) {
        if (board.Id == id) {
            return &board;
        }
    }
    return nullptr;
}

std::optional<LocalPlayer> LocalGameServices::GetLocalPlayer() const {
    return _signedIn ? std::optional<LocalPlayer>(_player) : std::nullopt;
}

void LocalGameServices::SignIn() {
    services::DeliverLater(_def.DelayFrames, _alive, [this] {
        // Set before the event so subscribers already see the player. Until this delivery, reports
        // and queries are still refused.
        _signedIn = true;
        if (OnAuthStatusChanged.HasSubscribers()) {
            OnAuthStatusChanged.Raise(AuthResult{AuthStatus::Authenticated, _player},
                                      std::string());
        }
    });
}

void LocalGameServices::ReportScore(std::string_view boardId, long long score,
                                    ReportCallback done) {
    if (!_signedIn) {
        services::DeliverLater(_def.DelayFrames, _alive, [done] { done(false, NOT_SIGNED_IN); });
        return;
    }
    Board& board = BoardFor(boardId);
    const DateTime now = Clock::LocalNow();
    bool changed = false;
    // Only a strictly higher score replaces the entry, so a tie keeps the earlier date.
    if (!board.AllTime || score > board.AllTime->Value) {
        board.AllTime = Entry{score, now};
        changed = true;
    }
    // A new calendar day replaces the entry even with a lower score: after 500 yesterday, 300
    // today makes Today 300 while AllTime stays 500.
    if (!board.Today || !board.Today->Date.SameCalendarDate(now) || score > board.Today->Value) {
        board.Today = Entry{score, now};
        changed = true;
    }
    if (!changed) {
        services::DeliverLater(_def.DelayFrames, _alive, [done] { done(true, std::string()); });
        return;
    }
    // Shared by the worker's job, which sets it, and the answer, which reads it, so it outlives
    // this call.
    auto written = std::make_shared<bool>(false);
    // The text and paths are captured by value here, on the calling thread, so the job never
    // touches _boards while later reports change it.
    std::shared_future<void> job =
        _worker->Post([directory = _directory, path = _filePath, text = ToJsonText(), written] {
            *written = AtomicFile::EnsureDirectory(directory) && AtomicFile::Write(path, text);
        });
    // Passing the job holds the answer back until the write has ended, so the flag is final when
    // read.
    services::DeliverLater(
        _def.DelayFrames, _alive,
        [done, written] { done(*written, *written ? std::string() : "Could not store the score"); },
        job);
}

void LocalGameServices::LoadLeaderboards(BoardsCallback done) {
    if (!_signedIn) {
        services::DeliverLater(_def.DelayFrames, _alive, [done] { done({}, NOT_SIGNED_IN); });
        return;
    }
    // Copied now, so boards added before the delivery are not in this answer. Only the id is set;
    // size and scope keep their defaults of 10 and AllTime.
    std::vector<Leaderboard> boards;
    for (const Board& board : _boards) {
        boards.push_back(Leaderboard{board.Id});
    }
    services::DeliverLater(_def.DelayFrames, _alive,
                           [done, boards] { done(boards, std::string()); });
}

LeaderboardScore LocalGameServices::MakeScore(const Entry& entry) const {
    // The rank is 1 because a board holds no other player's entries.
    return LeaderboardScore{_player.Id, _player.DisplayName, entry.Value, 1, entry.Date};
}

// The result is fixed at the call; only its delivery is delayed. A missing sign-in is reported
// ahead of an unknown board.
void LocalGameServices::LoadScores(const Leaderboard& query, ScoresCallback done) {
    LeaderboardScores result;
    const Board* board = FindBoard(query.Id);
    if (!_signedIn) {
        result.Error = NOT_SIGNED_IN;
    } else if (board == nullptr) {
        result.Error = "Unknown leaderboard: " + query.Id;
    } else {
        const std::optional<Entry>& entry =
            query.TimeScope == LeaderboardTimeScope::AllTime ? board->AllTime : board->Today;
        // Yesterday's Today entry stays stored until the next report, so it is filtered out here
        // by date.
        bool inScope = entry && (query.TimeScope == LeaderboardTimeScope::AllTime ||
                                 entry->Date.SameCalendarDate(Clock::LocalNow()));
        // A query size of zero or less leaves the list empty but still returns the player's own
        // score below.
        if (inScope && query.QuerySize > 0) {
            result.Scores.push_back(MakeScore(*entry));
        }
        if (inScope) {
            result.PlayerScore = MakeScore(*entry);
        }
    }
    services::DeliverLater(_def.DelayFrames, _alive, [done, result] { done(result); });
}

}  // namespace eng
