#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// File helpers for stored data that must never be left half-written.
class AtomicFile {
  public:
    // Writes to path.tmp, fsyncs, renames over path and fsyncs the folder. Returns false and
    // logs on failure; the old file is then untouched.
    static bool Write(const std::string& path, std::string_view contents);
    // The same, with what went wrong in `error` ("cannot write x.tmp: No space left on device").
    static bool Write(const std::string& path, std::string_view contents, std::string& error);

    // Well above any real store (a record is about 1 KB, a full saved field about 15 KB), far
    // below what would stall start-up or be rewritten on every save.
    static constexpr std::size_t MAX_STORED_BYTES = 4u << 20;
    enum class ReadStatus { Read, Missing, NotRegular, TooLarge, Failed };
    struct ReadResult {
        ReadStatus Status = ReadStatus::Missing;
        std::string Text;
        // For the log: what was wrong ("a FIFO, not a regular file", "larger than 4 MiB").
        std::string Reason;
    };
    // Reads a regular file of at most maxBytes. Never blocks on a FIFO or a device and never
    // reads more than maxBytes + 1 bytes, whatever the path names (a link to /dev/zero too).
    // Missing only when nothing is there: a link to a missing file is NotRegular.
    static ReadResult ReadLimited(const std::string& path, std::size_t maxBytes = MAX_STORED_BYTES);
    // ReadLimited with a generous bound: the text, or nothing when it could not be read.
    static std::optional<std::string> Read(const std::string& path);
    // Moves an unreadable file aside as "<path>.corrupt-<UTC stamp>" and returns the new name.
    static std::optional<std::string> MoveAside(const std::string& path);
    static bool EnsureDirectory(const std::string& path);
};

}  // namespace eng
