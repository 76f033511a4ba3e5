/*
 * Installs the online game services when settings define them and supplies them with replays of
 * finished games. A replay request starts a coroutine that repeatedly searches the replay folder's
 * index on another thread, while the frame only polls for the result. A set of file names already
 * given out is shared by the requests of one source, so a repeated score does not yield an earlier
 * game's file.
 */
#include "OnlineBoards.h"

#include <future>
#include <memory>
#include <set>

#include "async/Async.h"
#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "services/Services.h"

namespace {

constexpr int LOOK_EVERY_MS = 250;
// With a look every 250 ms and both ends counted, a search makes at most 41 looks (10000 / 250 +
// 1). Only the pauses count, so slow file reads make the whole search longer.
constexpr int LOOK_FOR_MS = 10000;

// One search for a game's replay: the look-up runs off the frame; the frame only asks whether
// it is done.
struct Search {
    std::string Folder;
    long long Score = 0;
    std::set<std::string> Handed;
    // Must stay below Folder, Score and Handed. Members are destroyed in reverse order, and a
    // future from std::async waits for its task on destruction, so the task's inputs outlive it.
    std::future<OnlineBoards::StoredReplay> Pending;
    OnlineBoards::StoredReplay Found;
};

// Every local before the first suspension and no early co_return: the compiler mishandles
// locals after one.
eng::Task<void> LookForReplay(std::shared_ptr<std::set<std::string>> handed, long long score,
                              OnlineGameServices::ReplayAnswer answer) {
    auto search = std::make_shared<Search>();
    search->Folder = eng::Paths::DataDir() + "/replays";
    search->Score = score;
    Search* looking = search.get();
    bool found = false;
    for (int waited = 0; !found && waited <= LOOK_FOR_MS; waited += LOOK_EVERY_MS) {
        // The worker gets its own copy, because another search may insert into the shared set on
        // the frame while this one reads. It is renewed for each look to pick up such inserts.
        looking->Handed = *handed;
        looking->Pending = std::async(std::launch::async, [looking] {
            return OnlineBoards::FindStoredReplay(looking->Folder, looking->Score, looking->Handed);
        });
        co_await eng::async::WaitUntil([looking] {
            // A zero wait only asks for the state, so the frame is not blocked.
            return looking->Pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        looking->Found = looking->Pending.get();
        found = looking->Found.Bytes.has_value();
        if (!found) {
            co_await eng::async::Delay(LOOK_EVERY_MS, eng::TimeKind::Unscaled);
        }
    }
    if (found) {
        // Recorded before answering, so a later search for the same score skips this file.
        handed->insert(looking->Found.File);
        answer(std::move(looking->Found.Bytes));
    } else {
        answer(std::nullopt);
    }
}

}  // namespace

namespace OnlineBoards {

void InstallFromSettings() {
    // Services installed earlier win, and without a definition in the settings none are installed.
    if (eng::Services::HasGameServices()) {
        return;
    }
    std::optional<OnlineBoardsDef> def = OnlineBoardsDef::FromSettings();
    if (!def) {
        return;
    }
    auto services = std::make_unique<OnlineGameServices>(*def);
    services->SetReplaySource(StoredReplaySource());
    eng::Services::SetGameServices(std::move(services));
}

StoredReplay FindStoredReplay(const std::string& folder, long long score,
                              const std::set<std::string>& handed) {
    StoredReplay found;
    std::optional<std::string> index = eng::AtomicFile::Read(folder + "/index.json");
    std::optional<eng::Json> root = index ? eng::json::Parse(*index) : std::nullopt;
    if (!root || !root->is_object() || !root->contains("replays") ||
        !(*root)["replays"].is_array()) {
        return found;
    }
    for (const eng::Json& entry : (*root)["replays"]) {
        std::string file;
        std::string mode;
        long long recorded = -1;
        // An entry must be an "Endless" game with exactly this score. Its file must be a plain
        // name inside the folder: "../a" fails on the leading dot and "a/b" on the slash.
        if (!entry.is_object() || !eng::json::Read(entry, "file", file) ||
            !eng::json::Read(entry, "score", recorded) || recorded != score ||
            !eng::json::Read(entry, "mode", mode) || mode != "Endless" || file.empty() ||
            file.front() == '.' || file.find_first_of("/\\") != std::string::npos) {
            continue;
        }
        // Newest first: the newest game of this score is the one that just ended. Handed out
        // already, it is an earlier game and this one is not written yet; an older one is not it.
        if (handed.count(file) == 0) {
            eng::AtomicFile::ReadResult read =
                eng::AtomicFile::ReadLimited(folder + "/" + file, MAX_REPLAY_BYTES);
            // A file that is missing or over the size limit leaves the result without bytes, which
            // the search treats as not found yet and tries again.
            if (read.Status == eng::AtomicFile::ReadStatus::Read) {
                found.File = file;
                found.Bytes = std::move(read.Text);
            }
        }
        // Stops at the first match whatever came of it. If the newest file with this score was
        // handed out, the result stays empty even when an older one was not.
        break;
    }
    return found;
}

OnlineGameServices::ReplaySource StoredReplaySource() {
    // The returned function holds this set, so it lasts as long as the source and is shared by all
    // its requests; another source starts with an empty one.
    auto handed = std::make_shared<std::set<std::string>>();
    return [handed](long long score, OnlineGameServices::ReplayAnswer answer) {
        LookForReplay(handed, score, std::move(answer)).Forget();
    };
}

}  // namespace OnlineBoards
