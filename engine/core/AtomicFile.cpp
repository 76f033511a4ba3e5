/*
 * Replaces stored files whole and reads them back under a size bound, working directly on POSIX
 * descriptors. A write goes to a sibling temporary file, then to disk, then over the target by
 * rename, so a failure before the rename leaves the old contents in place. A read opens first,
 * checks what the descriptor refers to, and reports through a status instead of throwing. The
 * temporary name depends on the path alone, so writes to one path must not overlap.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Clock.h"
#include "core/Log.h"

namespace eng {
namespace fs = std::filesystem;

bool AtomicFile::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An error still counts as success if a directory stands at the path in the end.
    return !ec || fs::is_directory(path);
}

bool AtomicFile::Write(const std::string& path, std::string_view contents) {
    std::string error;
    return Write(path, contents, error);
}

bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string& error) {
    // Same folder as the target, because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    // `what` is "write x.tmp", "flush x.tmp", ...; errno still holds the failed call's reason.
    auto fail = [&error](const std::string& what) {
        const std::string reason = what + ": " + std::strerror(errno);
        error = "cannot " + reason;
        Log::Error("Cannot " + reason);
        return false;
    };
    // Truncation clears a leftover from an interrupted write. The owner-only mode applies on
    // creation and reaches the target with the rename.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail("write " + tmp);
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    // One call may accept only part of the data: 4096 of 10000 bytes leaves 5904 for the next
    // round. Empty contents skip the loop and give an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Reported before the clean-up calls, which may overwrite errno.
            fail("write " + tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        fail("flush " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // The switch is atomic: another process opening the path gets the old file or the complete new
    // one. The data was flushed first, so a crash cannot leave the name on unwritten contents.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        fail("replace " + path);
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir = fs::path(path).parent_path().string();
    // The rename is an entry in the folder, which needs its own sync to survive a power cut. A
    // bare file name has no parent part, hence ".". Failure here does not change the result, as
    // the target is already replaced.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

AtomicFile::ReadResult AtomicFile::ReadLimited(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since lstat below may change errno.
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Something was put there on purpose: a link whose target is gone is not a first
            // start, and must not be written through or over in silence.
            result.Status = ReadStatus::NotRegular;
            result.Reason = "a link to a missing file";
            return result;
        }
        result.Status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.Reason = std::strerror(error);
        return result;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the file examined is the one read even if the
    // path is swapped meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.Status = ReadStatus::NotRegular;
        result.Reason = "not a regular file";
        return result;
    }
    auto tooLarge = [&] {
        result.Status = ReadStatus::TooLarge;
        result.Reason = "larger than " + std::to_string(maxBytes) + " bytes";
        result.Text.clear();
        result.Text.shrink_to_fit();
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        tooLarge();
        return result;
    }
    result.Text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // One byte past the size found: a file that grew meanwhile is noticed, not read on and on.
    char extra = 0;
    while (true) {
        // Fills the buffer first, then probes with a single byte. For a 5-byte file, one read of 5
        // is followed by a probe returning 0, which ends the loop; a probe that finds a byte
        // appends it and probes again.
        char* into = got < result.Text.size() ? result.Text.data() + got : &extra;
        std::size_t want = got < result.Text.size() ? result.Text.size() - got : 1;
        ssize_t n = ::read(fd, into, want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.Status = ReadStatus::Failed;
            result.Reason = std::strerror(errno);
            result.Text.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) {
            break;
        }
        if (into == &extra) {
            // With a limit of 5 and 5 bytes held, the sixth byte read means too large.
            if (result.Text.size() >= maxBytes) {
                ::close(fd);
                tooLarge();
                return result;
            }
            result.Text.push_back(extra);
            ++got;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank after fstat is cut to what arrived, e.g. from 10 bytes to 7.
    result.Text.resize(got);
    result.Status = ReadStatus::Read;
    return result;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    // Assets and small files; the bound only keeps a wrong path from reading without end.
    constexpr std::size_t GENEROUS = 256u << 20;
    ReadResult read = ReadLimited(path, GENEROUS);
    if (read.Status != ReadStatus::Read) {
        return std::nullopt;
    }
    return std::move(read.Text);
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path) {
    DateTime now = Clock::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string target = path + ".corrupt-" + stamp;
    // Rename would replace an existing file, so a second move within the same stamp gets "-1", the
    // next "-2". Stamps also repeat when the virtual clock restarts from the same moment.
    for (int i = 1; fs::exists(target); ++i) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(i);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Cannot move " + path + " aside: " + ec.message());
        return std::nullopt;
    }
    return target;
}

}  // namespace eng
