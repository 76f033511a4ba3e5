/*
 * Formats log lines and writes them straight to a file descriptor, moving older files one number
 * back before each new one is opened. The constructor and sink_it_ both go through Rotate, which
 * ends in Open. Open also publishes the descriptor in an atomic global, which the signal-handler
 * functions read.
 */
#include "core/LogFileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace eng {
namespace {

std::atomic<int> g_currentFd{-1};

// One write may take only part of the data, so it loops over the rest.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LogFileSink::LogFileSink(std::string path, std::size_t maxBytes, int generations)
    : _path(std::move(path)), _maxBytes(maxBytes), _generations(generations) {
    // The previous run's log is kept: it explains a crash that ended it.
    Rotate();
}

LogFileSink::~LogFileSink() {
    if (_fd >= 0) {
        // Clears the global only if it still names this sink's descriptor; a sink opened later
        // keeps its own.
        int expected = _fd;
        g_currentFd.compare_exchange_strong(expected, -1);
        ::close(_fd);
    }
}

void LogFileSink::Rotate() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    // Oldest first, so no rename overwrites a file still to be moved: .2 to .3, .1 to .2, then the
    // current file to .1.
    for (int i = _generations; i >= 1; --i) {
        const std::string from = i == 1 ? _path : _path + "." + std::to_string(i - 1);
        const std::string to = _path + "." + std::to_string(i);
        std::rename(from.c_str(), to.c_str());  // a missing generation is simply skipped
    }
    Open();
}

void LogFileSink::Open() {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    _written = 0;
    g_currentFd.store(_fd);
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    if (_fd < 0) {
        return;
    }
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    // A line longer than the limit still goes whole into an empty file.
    if (_written > 0 && _written + line.size() > _maxBytes) {
        Rotate();
        if (_fd < 0) {
            return;
        }
    }
    if (WriteAll(_fd, line.data(), line.size())) {
        _written += line.size();
    }
}

void LogFileSink::WriteFromSignalHandler(const char* text, std::size_t length) {
    int fd = g_currentFd.load();
    if (fd >= 0) {
        WriteAll(fd, text, length);
    }
}

int LogFileSink::CurrentDescriptor() {
    return g_currentFd.load();
}

}  // namespace eng
