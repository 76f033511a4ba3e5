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
constexpr int LOOK_FOR_MS = 10000;
constexpr std::size_t MAX_REPLAY_BYTES = 4u << 20;

struct Found {
    std::string File;
    std::optional<std::string> Bytes;
};

// Off the frame: the index and the file it names.
Found LookUp(const std::string& folder, long long score, const std::set<std::string>& handed) {
    Found found;
    std::optional<std::string> index = eng::AtomicFile::Read(folder + "/index.json");
    std::optional<eng::Json> root = index ? eng::json::Parse(*index) : std::nullopt;
    if (!root || !root->is_object() || !root->contains("replays") ||
        !(*root)["replays"].is_array()) {
        return found;
    }
    for (const eng::Json& entry : (*root)["replays"]) {
        std::string file;
        long long recorded = -1;
        if (!entry.is_object() || !eng::json::Read(entry, "file", file) ||
            !eng::json::Read(entry, "score", recorded) || recorded != score ||
            file.find('/') != std::string::npos || handed.count(file) != 0) {
            continue;
        }
        eng::AtomicFile::ReadResult read =
            eng::AtomicFile::ReadLimited(folder + "/" + file, MAX_REPLAY_BYTES);
        if (read.Status == eng::AtomicFile::ReadStatus::Read) {
            found.File = file;
            found.Bytes = std::move(read.Text);
        }
        break;  // newest first: an older game of the same score is not this one
    }
    return found;
}

}  // namespace

namespace OnlineBoards {

void InstallFromSettings() {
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

OnlineGameServices::ReplaySource StoredReplaySource() {
    auto handed = std::make_shared<std::set<std::string>>();
    return [handed](long long score, OnlineGameServices::ReplayAnswer answer) {
        [](std::shared_ptr<std::set<std::string>> handed, long long score,
           OnlineGameServices::ReplayAnswer answer) -> eng::Task<void> {
            const std::string folder = eng::Paths::DataDir() + "/replays";
            for (int waited = 0; waited <= LOOK_FOR_MS; waited += LOOK_EVERY_MS) {
                auto lookUp = std::make_shared<std::future<Found>>(
                    std::async(std::launch::async, LookUp, folder, score, *handed));
                co_await eng::async::WaitUntil([lookUp] {
                    return lookUp->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                });
                Found found = lookUp->get();
                if (found.Bytes) {
                    handed->insert(found.File);
                    answer(std::move(found.Bytes));
                    co_return;
                }
                co_await eng::async::Delay(LOOK_EVERY_MS, eng::TimeKind::Unscaled);
            }
            answer(std::nullopt);
        }(handed, score, std::move(answer))
                                                           .Forget();
    };
}

}  // namespace OnlineBoards
