/*
 * Loads the key from its file or, when there is no usable one, draws random bytes and stores them.
 * ReadKey sorts the attempt into one of four outcomes, and LoadOrCreate decides from that whether
 * to return the key, give up or go on to make a new one. StoreKey writes a temporary file and
 * renames it over the real name.
 */
#include "account/net/DeviceKeyFile.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// Missing and Damaged lead to a new key, while Failed stops the load. A key that exists but cannot
// be opened, for instance for lack of permission, is therefore not replaced.
enum class ReadOutcome { Read, Missing, Damaged, Failed };

ReadOutcome ReadKey(const std::string& path, ProfileCipher::Key& key, std::string& error) {
    // With O_NOFOLLOW a symbolic link at this path makes open fail, which counts as Failed and not
    // as Missing.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        error = "cannot open the device key: " + std::string(std::strerror(errno));
        return ReadOutcome::Failed;
    }
    struct stat info {};
    ReadOutcome outcome = ReadOutcome::Damaged;
    // The type and size are taken from the open descriptor, so they describe the same file that is
    // read below.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == static_cast<off_t>(key.size())) {
        std::size_t got = 0;
        while (got < key.size()) {
            ssize_t n = read(fd, key.data() + got, key.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (got == key.size()) {
            outcome = ReadOutcome::Read;
        }
    }
    close(fd);
    return outcome;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Written to a private temporary file first, so the key file is never seen half-written or
// with wider permissions.
bool StoreKey(const std::string& path, const ProfileCipher::Key& key, std::string& error) {
    const std::string temporary = path + ".tmp";
    // A temporary file left by an interrupted run would make the O_EXCL open below fail.
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the device key: " + std::string(std::strerror(errno));
        return false;
    }
    // The bytes are flushed before the rename, so the final name does not come to point at content
    // that has not reached the disk.
    bool written = WriteAll(fd, key.data(), key.size()) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot store the device key: " + std::string(std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<ProfileCipher::Key> DeviceKeyFile::LoadOrCreate(const std::string& directory,
                                                              std::string& error) {
    if (directory.empty() || !eng::AtomicFile::EnsureDirectory(directory)) {
        error = "no data folder for the device key";
        return std::nullopt;
    }
    const std::string path = directory + "/" + FILE_NAME;
    ProfileCipher::Key key{};
    switch (ReadKey(path, key, error)) {
        case ReadOutcome::Read:
            return key;
        case ReadOutcome::Failed:
            return std::nullopt;
        case ReadOutcome::Damaged:
            eng::Log::Warning("The account device key is damaged; a new one replaces it");
            eng::AtomicFile::MoveAside(path);
            break;
        case ReadOutcome::Missing:
            break;
    }
    // This fills the whole array, including bytes that a read which broke off may have left in it.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        error = "the random source failed";
        return std::nullopt;
    }
    // The key is handed out only once it is stored. Otherwise text sealed with it could not be
    // opened after a restart.
    if (!StoreKey(path, key, error)) {
        return std::nullopt;
    }
    return key;
}

}  // namespace VelmoraID
