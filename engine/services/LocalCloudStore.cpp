/*
 * Stands in for a cloud with a JSON file on disk. SetString changes _values and _pending in
 * memory; Synchronize gives a copy of _pending to the worker, where SyncFile merges it into the
 * file and reads the result back. Finish then updates the maps on the frame loop and reports the
 * outcome. The worker job uses only its own copies and the shared result, so the maps need no
 * lock.
 */
#include "services/LocalCloudStore.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "services/internal/FrameDelivery.h"
#include "services/internal/SerialWorker.h"

namespace eng {
namespace {

constexpr const char* FILE_NAME = "keyvalue.json";

// The stamp is taken on the frame loop: the clock is not for the worker thread.
std::string CorruptStamp() {
    DateTime now = Clock::UtcNow();
    char stamp[32];
    // Zero-padded UTC, so names sort by time: 5 March 2026, 07:08:09 gives "20260305-070809".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return stamp;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& stamp) {
    namespace fs = std::filesystem;
    std::string target = path + ".corrupt-" + stamp;
    std::error_code ec;
    // A rename can replace an existing file, so a taken name gets a counter: a second file within
    // the same second ends in "-1", a third in "-2". This keeps earlier copies.
    for (int i = 1; fs::exists(target, ec); ++i) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(i);
    }
    fs::rename(path, target, ec);
    if (ec) {
        return std::nullopt;
    }
    return target;
}

// Worker thread: merges the sent values into the file and reads back every string value.
template <class Values>
bool SyncFile(const std::string& directory, const std::string& path, const Values& sent,
              const std::string& stamp, Values& cloudValues) {
    Json cloud = Json::object();
    AtomicFile::ReadResult read = AtomicFile::ReadLimited(path);
    // A missing file is the normal first run and simply leaves the cloud empty.
    if (read.Status != AtomicFile::ReadStatus::Read &&
        read.Status != AtomicFile::ReadStatus::Missing) {
        // A FIFO, a device or a file far too big is kept aside unread, as an unreadable one is.
        std::optional<std::string> aside = MoveAside(path, stamp);
        if (!aside) {
            Log::Error("Cloud store file " + path + " cannot be read (" + read.Reason +
                       ") and could not be moved aside");
            // Stopping here matters: going on would write a nearly empty cloud over a file that
            // could not be kept.
            return false;
        }
        Log::Error("Cloud store file " + path + " cannot be read (" + read.Reason + "); kept as " +
                   *aside + " and starting with an empty cloud");
    }
    if (read.Status == AtomicFile::ReadStatus::Read) {
        const std::string* text = &read.Text;
        std::optional<Json> parsed = json::Parse(*text);
        // Valid JSON that is not an object, such as a list, counts as unreadable too, because the
        // merge below needs keys.
        if (parsed && parsed->is_object()) {
            cloud = std::move(*parsed);
        } else {
            std::optional<std::string> aside = MoveAside(path, stamp);
            if (!aside) {
                Log::Error("Cloud store file " + path +
                           " is unreadable and could not be moved aside");
                return false;
            }
            Log::Error("Cloud store file " + path + " is unreadable; kept as " + *aside +
                       " and starting with an empty cloud");
        }
    }
    // Sent values win over the file's for the same key; other keys stay as they are.
    for (const auto& [key, value] : sent) {
        cloud[key] = value;
    }
    // With nothing to send the file is only read, so a first synchronize without values creates
    // neither directory nor file.
    if (!sent.empty() &&
        !(AtomicFile::EnsureDirectory(directory) && AtomicFile::Write(path, json::Dump(cloud)))) {
        return false;
    }
    cloudValues.clear();
    for (const auto& [key, value] : cloud.items()) {
        // Entries of other types are left out of the answer but stay in the file, since the whole
        // object is written back.
        if (value.is_string()) {
            cloudValues.emplace(key, value.template get<std::string>());
        }
    }
    return true;
}

}  // namespace

LocalCloudStore::LocalCloudStore(LocalCloudStoreDef def)
    : _def(std::move(def)), _worker(std::make_unique<SerialWorker>()) {
    _directory = _def.Directory.empty() ? Paths::DataDir() + "/cloud" : _def.Directory;
    _filePath = _directory + "/" + FILE_NAME;
}

// The worker finishes pending writes first.
LocalCloudStore::~LocalCloudStore() = default;

void LocalCloudStore::Synchronize(SyncCallback done) {
    // Shared by the worker job, which fills it, and the delivery, which reads it. The job's future
    // goes to DeliverLater as well, because Finish must not read the result before the worker is
    // done with it.
    auto result = std::make_shared<SyncResult>();
    std::shared_future<void> job = _worker->Post(
        [directory = _directory, path = _filePath, sent = _pending, stamp = CorruptStamp(),
         result] { result->Ok = SyncFile(directory, path, sent, stamp, result->CloudValues); });
    services::DeliverLater(
        _def.DelayFrames, _alive,
        [this, sent = _pending, result, done = std::move(done)] { Finish(sent, *result, done); },
        job);
}

void LocalCloudStore::Finish(const Values& sent, const SyncResult& result,
                             const SyncCallback& done) {
    // On failure both maps stay untouched, so the same values go out with the next synchronize.
    if (result.Ok) {
        for (const auto& [key, value] : sent) {
            auto it = _pending.find(key);
            // Comparing the value, not just the key, tells the two cases apart: if a=1 was sent
            // and a=2 was set before the answer, a=2 stays pending.
            if (it != _pending.end() && it->second == value) {
                _pending.erase(it);  // set again meanwhile: the newer value still has to go
            }
        }
        _values = result.CloudValues;
        // The worker's answer does not know values set since the call, so they are laid over it
        // again; otherwise GetString would fall back to the older value until the next
        // synchronize.
        for (const auto& [key, value] : _pending) {
            _values.insert_or_assign(key, value);
        }
    }
    if (done) {
        done(result.Ok);
    }
    if (OnSynchronizeComplete.HasSubscribers()) {
        OnSynchronizeComplete.Raise(result.Ok);
    }
}

bool LocalCloudStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::string LocalCloudStore::GetString(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

void LocalCloudStore::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    // Only the last value per key is kept, so setting a key twice between synchronizes sends it
    // once.
    _pending.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace eng
