/*
 * Keeps recorded games on disk, one file each beside a JSON index, and trims the collection
 * whenever a game is added. Add writes the replay first, then reads the index back, puts the new
 * entry in place of one with the same name, lets Kept choose which entries stay, deletes the files
 * of the others and rewrites the index. Nothing is held in memory between calls: the index on disk
 * is the only list, so two calls of Add must not overlap, or one would write over the other's
 * entry.
 */
#include "replay/ReplayStore.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"

namespace ReplayStore {
namespace {

constexpr const char* INDEX = "index.json";

eng::Json ToJson(const Entry& e) {
    eng::Json j = eng::Json::object();
    j["file"] = e.File;
    j["mode"] = ReplayModeName(e.Mode);
    j["level"] = e.Level;
    j["score"] = e.Score;
    j["frames"] = e.Frames;
    j["outcome"] = e.Outcome == ReplayOutcome::Left ? "left" : "ended";
    j["started"] = e.Started;
    return j;
}

// A name is only ever one we made: no folders, nothing hidden.
bool SafeName(const std::string& name) {
    // A name from the index is joined to the folder's path and may be deleted by Add, so
    // separators are refused; the test for a leading dot turns away "." and ".." as well. A name
    // of 127 characters still passes.
    return !name.empty() && name.size() < 128 && name.front() != '.' &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string Directory(const std::string& dataDir) {
    return dataDir + "/replays";
}

// An index that cannot be read gives an empty list without a warning, as before the first game is
// kept; one that reads but does not parse to the expected shape gives a warning too.
std::vector<Entry> ReadIndex(const std::string& dataDir) {
    std::vector<Entry> entries;
    const eng::AtomicFile::ReadResult read =
        eng::AtomicFile::ReadLimited(Directory(dataDir) + "/" + INDEX);
    if (read.Status != eng::AtomicFile::ReadStatus::Read) {
        return entries;
    }
    std::optional<eng::Json> root = eng::json::Parse(read.Text);
    if (!root || !root->is_object() || !root->contains("replays") ||
        !(*root)["replays"].is_array()) {
        eng::Log::Warning("The replay index is damaged; it is made anew");
        return entries;
    }
    for (const eng::Json& j : (*root)["replays"]) {
        Entry e;
        std::string mode;
        std::string outcome;
        long long level = 0;
        long long score = 0;
        long long frames = 0;
        long long started = 0;
        // The reads stop at the first field that fails, and only that entry is dropped; the rest
        // of the list is still taken.
        if (!j.is_object() || !eng::json::Read(j, "file", e.File) || !SafeName(e.File) ||
            !eng::json::Read(j, "mode", mode) || !eng::json::Read(j, "level", level) ||
            !eng::json::Read(j, "score", score) || !eng::json::Read(j, "frames", frames) ||
            !eng::json::Read(j, "started", started)) {
            continue;
        }
        // The outcome is optional, so the result is not checked: whatever is not "left" counts as
        // Ended below.
        eng::json::Read(j, "outcome", outcome);
        // ReplayModeName must give exactly this spelling for mode 1, or arcade games would come
        // back from the index as mode 0.
        e.Mode = mode == "Arcade" ? 1 : 0;
        e.Level = static_cast<std::int32_t>(level);
        e.Score = score;
        // A negative count would wrap to a huge number in the unsigned field.
        e.Frames = frames < 0 ? 0 : static_cast<std::uint64_t>(frames);
        e.Outcome = outcome == "left" ? ReplayOutcome::Left : ReplayOutcome::Ended;
        e.Started = started;
        entries.push_back(e);
    }
    return entries;
}

// Works by collecting file names in a set, so a game that is both recent and among the best takes
// one place. With distinct names at most 50 + 2 * 10 = 70 entries stay.
std::vector<Entry> Kept(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Started > b.Started; });
    std::set<std::string> keep;
    for (std::size_t i = 0; i < entries.size() && i < KEEP_LAST; ++i) {
        keep.insert(entries[i].File);
    }
    for (std::uint8_t mode = 0; mode <= 1; ++mode) {
        std::vector<const Entry*> ofMode;
        for (const Entry& e : entries) {
            if (e.Mode == mode) {
                // The pointers lead into entries, which must not be sorted or resized until the
                // names are taken from them.
                ofMode.push_back(&e);
            }
        }
        // The arcade's best go furthest first; the endless game's score most.
        std::stable_sort(ofMode.begin(), ofMode.end(), [](const Entry* a, const Entry* b) {
            // Arcade level 7 with score 100 comes before level 6 with score 900; on equal levels
            // the score decides. Full ties stay newest first, since the sort is stable and entries
            // were sorted by date.
            return a->Level != b->Level && a->Mode == 1 ? a->Level > b->Level : a->Score > b->Score;
        });
        for (std::size_t i = 0; i < ofMode.size() && i < KEEP_BEST; ++i) {
            keep.insert(ofMode[i]->File);
        }
    }
    std::vector<Entry> kept;
    // Walking the sorted entries, not the set, keeps the result newest first.
    for (const Entry& e : entries) {
        if (keep.count(e.File) != 0) {
            kept.push_back(e);
        }
    }
    return kept;
}

std::optional<std::string> Add(const std::string& dataDir, const ReplayData& data,
                               std::span<const std::uint8_t> bytes) {
    const std::string dir = Directory(dataDir);
    if (!eng::AtomicFile::EnsureDirectory(dir)) {
        eng::Log::Error("Replays: cannot make " + dir);
        return std::nullopt;
    }
    // Start time and mode make the name: ticks 5000 in mode 1 give "5000-arcade.mgreplay". Adding
    // the same game again therefore writes over its own file.
    const std::string name = std::to_string(data.StartedUtcTicks) + "-" +
                             (data.Mode == 1 ? "arcade" : "endless") + ".mgreplay";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The replay goes before the index, so a failure here leaves the index as it was.
    if (!eng::AtomicFile::Write(dir + "/" + name, text)) {
        eng::Log::Error("Replays: cannot write " + name);
        return std::nullopt;
    }
    std::vector<Entry> entries = ReadIndex(dataDir);
    // The same name means the file was just overwritten; its old entry would list the game twice.
    std::erase_if(entries, [&name](const Entry& e) { return e.File == name; });
    entries.push_back({name, data.Mode, data.Level, data.Result.Score, data.Result.Frames,
                       data.Result.Outcome, data.StartedUtcTicks});
    std::vector<Entry> kept = Kept(entries);
    for (const Entry& e : entries) {
        if (std::none_of(kept.begin(), kept.end(),
                         [&e](const Entry& k) { return k.File == e.File; })) {
            // With an error code the call does not throw when the file is already gone, and the
            // other deletions go on.
            std::error_code ignored;
            std::filesystem::remove(dir + "/" + e.File, ignored);
        }
    }
    eng::Json index = eng::Json::object();
    index["version"] = 1;
    index["replays"] = eng::Json::array();
    for (const Entry& e : kept) {
        index["replays"].push_back(ToJson(e));
    }
    if (!eng::AtomicFile::Write(dir + "/" + INDEX, eng::json::Dump(index))) {
        eng::Log::Error("Replays: cannot write the index");
    }
    eng::Log::Info("Replay saved: " + name + " (" + std::to_string(bytes.size()) + " bytes)");
    return name;
}

}  // namespace ReplayStore
