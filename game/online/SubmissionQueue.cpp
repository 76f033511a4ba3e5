/*
 * Holds waiting submissions in memory and mirrors them to one JSON file through a background
 * thread. Add, Remove and Changed each turn the whole list into text on the calling thread and
 * leave it in a single slot, which the writer empties, so saving does not make the caller wait for
 * the disk. The mutex guards only that slot and the stop flag, not the entries, so those must stay
 * with one thread. Load replaces the list and reads the file directly, so it belongs before the
 * first change.
 */
#include "online/SubmissionQueue.h"

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"
#include "online/BoardWire.h"

SubmissionQueue::SubmissionQueue(std::string directory)
    : _directory(std::move(directory)), _path(_directory + "/" + FILE_NAME) {
    // Started in the body, when all members exist, because the loop uses them at once.
    _writer = std::thread([this] { WriterLoop(); });
}

// Waits for the writer, which empties the slot before it heeds the stop flag, so the last stored
// list is still attempted.
SubmissionQueue::~SubmissionQueue() {
    {
        // Without the lock, the flag could change between the writer's check and its sleep; the
        // wake-up would be lost and join would hang.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _writer.join();
}

void SubmissionQueue::Load() {
    eng::AtomicFile::ReadResult read = eng::AtomicFile::ReadLimited(_path, MAX_FILE_BYTES);
    if (read.Status == eng::AtomicFile::ReadStatus::Missing) {
        return;
    }
    std::optional<std::vector<QueuedSubmission>> entries;
    if (read.Status == eng::AtomicFile::ReadStatus::Read) {
        entries = FromText(read.Text);
    }
    if (!entries) {
        std::optional<std::string> aside = eng::AtomicFile::MoveAside(_path);
        eng::Log::Error("The boards' submission queue is unreadable (" +
                        (read.Reason.empty() ? std::string("damaged") : read.Reason) +
                        "); kept as " + aside.value_or("(could not move)") +
                        " and starting with none");
        return;
    }
    _entries = std::move(*entries);
    if (!_entries.empty()) {
        eng::Log::Info("Boards: " + std::to_string(_entries.size()) +
                       " game(s) from an earlier run still to submit");
    }
}

// The pointer goes into the vector, so Add or Remove can invalidate it. Edits made through it
// reach the disk only after Changed or another store.
QueuedSubmission* SubmissionQueue::Find(const std::string& sha256) {
    for (QueuedSubmission& entry : _entries) {
        if (entry.Sha256 == sha256) {
            return &entry;
        }
    }
    return nullptr;
}

void SubmissionQueue::Add(QueuedSubmission entry) {
    if (_entries.size() >= MAX_ENTRIES) {
        eng::Log::Warning("Boards: the submission queue is full; the oldest game (score " +
                          std::to_string(_entries.front().Score) + ") is dropped");
        // New games go to the back, so the front is the oldest. A full list loses one and gains
        // one, staying at MAX_ENTRIES.
        _entries.erase(_entries.begin());
    }
    _entries.push_back(std::move(entry));
    Store();
}

void SubmissionQueue::Changed() {
    Store();
}

void SubmissionQueue::Remove(const std::string& sha256) {
    std::erase_if(_entries, [&](const QueuedSubmission& entry) { return entry.Sha256 == sha256; });
    Store();
}

std::string SubmissionQueue::ToText(const std::vector<QueuedSubmission>& entries) {
    eng::Json list = eng::Json::array();
    for (const QueuedSubmission& entry : entries) {
        // Replays are raw bytes, which a JSON string cannot carry, hence the Base64.
        list.push_back(eng::Json{{"sha256", entry.Sha256},
                                 {"board", entry.Board},
                                 {"score", entry.Score},
                                 {"nonce", entry.Nonce},
                                 {"time", entry.Time},
                                 {"signature", entry.Signature},
                                 {"replay", BoardWire::Base64(entry.Replay)},
                                 {"submission", entry.SubmissionId},
                                 {"attempts", entry.Attempts}});
    }
    return eng::json::Dump(eng::Json{{"version", 1}, {"entries", list}});
}

std::optional<std::vector<QueuedSubmission>> SubmissionQueue::FromText(const std::string& text) {
    std::optional<eng::Json> root = eng::json::Parse(text);
    int version = 0;
    if (!root || !root->is_object() || !eng::json::Read(*root, "version", version) ||
        version != 1 || !root->contains("entries") || !(*root)["entries"].is_array()) {
        return std::nullopt;
    }
    std::vector<QueuedSubmission> entries;
    for (const eng::Json& item : (*root)["entries"]) {
        QueuedSubmission entry;
        long long score = 0;
        long long time = 0;
        std::string replay;
        if (!item.is_object() || !eng::json::Read(item, "sha256", entry.Sha256) ||
            !eng::json::Read(item, "board", entry.Board) ||
            !eng::json::Read(item, "score", score) ||
            !eng::json::Read(item, "nonce", entry.Nonce) || !eng::json::Read(item, "time", time) ||
            !eng::json::Read(item, "signature", entry.Signature) ||
            !eng::json::Read(item, "replay", replay) ||
            !eng::json::Read(item, "submission", entry.SubmissionId) ||
            !eng::json::Read(item, "attempts", entry.Attempts)) {
            // One bad entry rejects the whole list, and Load then moves the file aside.
            return std::nullopt;
        }
        std::optional<std::string> bytes = BoardWire::FromBase64(replay);
        // A replay that is not the one its digest names would only be refused as a forgery.
        if (!bytes || BoardWire::Sha256Hex(*bytes) != entry.Sha256) {
            return std::nullopt;
        }
        entry.Score = score;
        entry.Time = time;
        entry.Replay = std::move(*bytes);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The latest text wins: if two calls arrive during one write, only the second is written next.
// Nothing is lost, as each text is the complete list.
void SubmissionQueue::Store() {
    std::string text = ToText(_entries);
    {
        std::lock_guard lock(_mutex);
        _pendingText = std::move(text);
    }
    _wake.notify_one();
}

void SubmissionQueue::WriterLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || _pendingText.has_value(); });
        if (_pendingText) {
            std::string text = std::move(*_pendingText);
            _pendingText.reset();
            // Released during the write so that Store can fill the slot meanwhile.
            lock.unlock();
            if (!eng::AtomicFile::EnsureDirectory(_directory) ||
                !eng::AtomicFile::Write(_path, text)) {
                eng::Log::Error("Boards: could not store the submission queue in " + _path);
            }
            lock.lock();
            // Checks the slot again, since a notification sent during the write woke nobody.
            continue;
        }
        if (_stop) {
            return;
        }
    }
}
