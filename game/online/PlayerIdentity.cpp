/*
 * Keeps a signing key and a registered name in two files of one directory, and decides on loading
 * whether the stored name still belongs to this key and server. Load has to come before Key, which
 * would otherwise find no key in memory, make a fresh one and rename it over the stored file. Key
 * and name enter memory only after their file was read or written successfully, so memory does not
 * run ahead of the disk.
 */
#include "online/PlayerIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"

namespace {

// Nothing is returned for a missing file and for a bad one alike; `damaged` tells them apart. Only
// ENOENT leaves it false. A symbolic link fails to open because of O_NOFOLLOW and so counts as
// damaged.
std::optional<std::vector<std::uint8_t>> ReadKeyFile(const std::string& path, bool& damaged) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        damaged = errno != ENOENT;
        return std::nullopt;
    }
    struct stat info {};
    std::vector<std::uint8_t> key(PlayerKey::PRIVATE_BYTES);
    // Checks the open descriptor, not the path, so the file examined is the one read. One byte too
    // many or too few is refused.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size == static_cast<off_t>(key.size());
    if (ok) {
        std::size_t got = 0;
        while (got < key.size()) {
            // A read may return fewer bytes than asked for, so the loop resumes at `got`.
            const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        ok = got == key.size();
    }
    ::close(fd);
    damaged = !ok;
    return ok ? std::optional(key) : std::nullopt;
}

// Through a private temporary file, so the key is never seen half-written or readable by others.
bool StoreKeyFile(const std::string& path, const std::vector<std::uint8_t>& key,
                  std::string& error) {
    // A leftover from an interrupted run would make the O_EXCL open fail, so it goes first.
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the player key: " + std::string(std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t n = ::write(fd, key.data() + done, key.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the final name on incomplete content.
    const bool written = done == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot store the player key: " + std::string(std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

PlayerIdentity::PlayerIdentity(std::string directory, std::string server)
    : _directory(std::move(directory)), _server(std::move(server)) {}

void PlayerIdentity::Load() {
    const std::string keyPath = _directory + "/" + KEY_FILE;
    bool damaged = false;
    if (auto bytes = ReadKeyFile(keyPath, damaged)) {
        _key = PlayerKey::FromPrivate(*bytes);
        // Bytes of the right length can still be rejected as a key.
        damaged = !_key;
    }
    if (damaged) {
        std::optional<std::string> aside = eng::AtomicFile::MoveAside(keyPath);
        eng::Log::Error("The boards' player key is unreadable; kept as " +
                        aside.value_or("(could not move)") + " and a new one is made when needed");
    }
    const std::string namePath = _directory + "/" + NAME_FILE;
    eng::AtomicFile::ReadResult read = eng::AtomicFile::ReadLimited(namePath, 64 * 1024);
    if (read.Status == eng::AtomicFile::ReadStatus::Missing) {
        return;
    }
    std::optional<eng::Json> root;
    if (read.Status == eng::AtomicFile::ReadStatus::Read) {
        root = eng::json::Parse(read.Text);
    }
    std::string server;
    std::string player;
    std::string name;
    if (!root || !root->is_object() || !eng::json::Read(*root, "server", server) ||
        !eng::json::Read(*root, "player", player) || !eng::json::Read(*root, "name", name)) {
        std::optional<std::string> aside = eng::AtomicFile::MoveAside(namePath);
        eng::Log::Error("The boards' player file is unreadable; kept as " +
                        aside.value_or("(could not move)") + "; choose a name again");
        return;
    }
    // A name stored for another server or key is ignored but its file stays, until SaveName
    // replaces it.
    if (server == _server && _key && player == _key->PlayerId()) {
        _name = name;
    }
}

const PlayerKey* PlayerIdentity::Key(std::string& error) {
    if (_key) {
        return &*_key;
    }
    std::optional<PlayerKey> made = PlayerKey::Generate();
    if (!made) {
        error = "cannot make a player key";
        return nullptr;
    }
    if (!eng::AtomicFile::EnsureDirectory(_directory) ||
        !StoreKeyFile(_directory + "/" + KEY_FILE, made->PrivateBytes(), error)) {
        // StoreKeyFile fills in its own reason, so an empty one means the directory failed.
        if (error.empty()) {
            error = "cannot create " + _directory;
        }
        return nullptr;
    }
    // Adopted only once stored, so no name gets registered to a key that a restart would lose.
    _key = std::move(made);
    return &*_key;
}

bool PlayerIdentity::SaveName(const std::string& name) {
    if (!_key) {
        return false;
    }
    const eng::Json stored{{"server", _server}, {"player", _key->PlayerId()}, {"name", name}};
    if (!eng::AtomicFile::EnsureDirectory(_directory) ||
        !eng::AtomicFile::Write(_directory + "/" + NAME_FILE, eng::json::Dump(stored))) {
        eng::Log::Error("Could not store the boards' player name in " + _directory);
        return false;
    }
    _name = name;
    return true;
}
