#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One signed game waiting for the service: sent, then watched until it is verified.
struct QueuedSubmission {
    std::string Sha256;  // the replay's digest: one entry per game
    std::string Board;   // the service's board id
    std::int64_t Score = 0;
    std::string Nonce;
    std::int64_t Time = 0;  // Unix seconds when it was signed
    std::string Signature;
    std::string Replay;        // the file's bytes
    std::string SubmissionId;  // the service's id once it took the game; empty before
    int Attempts = 0;          // failed exchanges in a row, for the backoff
};

// The games not yet settled with the service, in the order they were played, kept in
// "<directory>/queue.json" ({"version": 1, "entries": [...], replays in base64}) so they survive
// a restart. The file is written off the frame by a thread of its own, atomically, the latest
// state only; the destructor writes what is still pending.
class SubmissionQueue {
  public:
    static constexpr const char* FILE_NAME = "queue.json";
    // Games kept at most; the oldest goes first when a new one would pass it.
    static constexpr std::size_t MAX_ENTRIES = 32;
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    explicit SubmissionQueue(std::string directory);
    ~SubmissionQueue();
    SubmissionQueue(const SubmissionQueue&) = delete;
    SubmissionQueue& operator=(const SubmissionQueue&) = delete;

    // Reads the stored queue; a damaged file is moved aside (logged) and the queue starts empty.
    void Load();

    const std::vector<QueuedSubmission>& Entries() const { return _entries; }
    QueuedSubmission* Find(const std::string& sha256);
    // Adds a game at the end (the oldest dropped past MAX_ENTRIES) and stores the queue.
    void Add(QueuedSubmission entry);
    // Stores the queue after an entry was changed in place.
    void Changed();
    void Remove(const std::string& sha256);

    // The file's text for the entries (also what Load reads).
    static std::string ToText(const std::vector<QueuedSubmission>& entries);
    static std::optional<std::vector<QueuedSubmission>> FromText(const std::string& text);

  private:
    void Store();
    void WriterLoop();

    std::string _directory;
    std::string _path;
    std::vector<QueuedSubmission> _entries;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<std::string> _pendingText;
    bool _stop = false;
    std::thread _writer;
};
