/*
 * Loads the install's id from a file, or makes and stores a new one. Value does the work on its
 * first call and afterwards returns the cached string. Create draws the bytes from OpenSSL, then
 * from the system's random device, and as a last resort from the process id and a stack address.
 */
#include "platform/DeviceIdentifier.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace eng {
namespace {

constexpr std::size_t ID_BYTES = DeviceIdentifier::HEX_LENGTH / 2;

bool IsValidId(std::string_view text) {
    // Upper-case digits fail too, since Create writes lower case only.
    return text.size() == DeviceIdentifier::HEX_LENGTH &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ReadUrandom(unsigned char* out, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it repeats until the buffer is full. A
    // partly filled buffer counts as failure.
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == size;
}

}  // namespace

DeviceIdentifier::DeviceIdentifier(std::string dataDir) : _dataDir(std::move(dataDir)) {}

const std::string& DeviceIdentifier::Value() {
    if (!_value.empty()) {
        return _value;
    }
    const std::string path = _dataDir + "/" + FILE_NAME;
    if (std::optional<std::string> stored = AtomicFile::Read(path)) {
        std::string text = *stored;
        // The file is written with a trailing newline, which is not part of the id.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (IsValidId(text)) {
            _value = text;
            return _value;
        }
        Log::Warning("The stored device id is damaged; a new one replaces it");
        AtomicFile::MoveAside(path);
    }
    // Cached before storing, so a failed write still gives the same id for the rest of the run.
    _value = Create();
    if (!AtomicFile::EnsureDirectory(_dataDir) || !AtomicFile::Write(path, _value + "\n")) {
        Log::Warning("Cannot store the device id; it lasts for this run only");
    }
    return _value;
}

std::string DeviceIdentifier::Create() {
    std::array<unsigned char, ID_BYTES> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1 &&
        !ReadUrandom(bytes.data(), bytes.size())) {
        // Both random sources failing means a broken system; the process id at least keeps
        // two installs started together apart.
        Log::Error("No random source for the device id");
        const auto seed =
            static_cast<unsigned long long>(::getpid()) ^ reinterpret_cast<std::uintptr_t>(&bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The shift runs from 0 to 56 and then starts over: byte 1 and byte 9 both take bits 8
            // to 15.
            bytes[i] = static_cast<unsigned char>(seed >> ((i % 8) * 8));
        }
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(HEX_LENGTH);
    for (unsigned char b : bytes) {
        // High half first: 0xA7 becomes "a7".
        text.push_back(HEX[b >> 4]);
        text.push_back(HEX[b & 0x0F]);
    }
    return text;
}

}  // namespace eng
